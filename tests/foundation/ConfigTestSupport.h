#pragma once

#include <openssl/evp.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/Config.h"

// In-memory files with switches to make writes fail; records every operation.
class MemoryFiles : public ConfigFiles {
  public:
    std::map<std::string, std::string> files;
    std::vector<std::string> operations;
    bool failSave = false;
    bool failRename = false;

    bool readFile(const std::string& path, std::string& text) override {
        return get("read " + path, path, text);
    }
    bool loadFile(const std::string& path, std::string& text) override {
        return get("load " + path, path, text);
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        operations.push_back("save " + path);
        if (failSave) return false;
        files[path] = text;
        return true;
    }
    bool renameFile(const std::string& from, const std::string& to) override {
        operations.push_back("rename " + from + " " + to);
        auto found = files.find(from);
        if (failRename || found == files.end()) return false;
        files[to] = found->second;
        files.erase(found);
        return true;
    }

  private:
    bool get(const std::string& operation, const std::string& path, std::string& text) {
        operations.push_back(operation);
        auto found = files.find(path);
        if (found == files.end()) return false;
        text += found->second;
        return true;
    }
};

// The lines of a saved settings text that are not a key, a blank and a value of printable ASCII
// (tabs allowed), one a line; empty when every line is one.
inline std::string linesThatAreNoSetting(const std::string& text) {
    std::string bad;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t blank = line.find(' ');
        bool ok = blank != std::string::npos && blank > 0;
        for (char c : line) ok = ok && (c == '\t' || (c >= 0x20 && c <= 0x7E));
        if (!ok) bad += line + "\n";
    }
    if (!text.empty() && text.back() != '\n') bad += "(no line feed at the end)\n";
    return bad;
}

// AES-128-CBC with a zero vector over the whole blocks of a buffer, in place (OpenSSL).
inline void opensslCbc(bool encrypt, const unsigned char* key, unsigned char* data, size_t length) {
    size_t whole = length / 16 * 16;
    if (whole == 0) return;
    unsigned char iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<unsigned char> out(whole + 16);
    int written = 0;
    EVP_CipherUpdate(ctx, out.data(), &written, data, static_cast<int>(whole));
    EVP_CIPHER_CTX_free(ctx);
    std::copy(out.begin(), out.begin() + written, data);
}

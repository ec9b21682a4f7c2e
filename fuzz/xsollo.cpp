// "xsollo.xml" over any bytes: the receipts it holds write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "online/WebStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> receipts;
    if (!WebStore::parseReceiptFile(text, receipts)) return 0;
    std::map<std::string, std::string> again;
    if (!WebStore::parseReceiptFile(WebStore::writeReceiptFile(receipts), again)) std::abort();
    if (again != receipts) std::abort();
    return 0;
}

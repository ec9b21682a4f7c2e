/*
 * Keeps the players' profiles as folders below one root folder, with a JSON list that names them
 * and the active one. The constructor reads that list, or makes it from the folders when it is
 * damaged, and then tries to activate a profile, which points the host's user folder at that
 * profile's folder. A switch keeps a fixed order: the host saves for the old profile, the user
 * folder returns to the root, the new folder is activated, and only then do the reloadable
 * objects, the host and the event listeners learn of it. Adding, choosing or removing a profile
 * leaves the list on disk as it was until save is called.
 */
#include "app/ProfileStore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/IReload.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"

namespace fs = std::filesystem;

// --- one profile's folder ---------------------------------------------------------------------------

ProfileFolder::ProfileFolder(ProfileHost& host, std::string rootFolder, std::string name)
    : host_(host), rootFolder_(std::move(rootFolder)), name_(std::move(name)) {}

std::string ProfileFolder::getFolder() const {
    return joinPath(rootFolder_, name_);
}

bool ProfileFolder::isSafeFolder() const {
    if (!ProfileStore::isValidName(name_) || rootFolder_.empty()) return false;
    fs::path root = fs::path(rootFolder_).lexically_normal();
    // A root with a trailing slash, such as "/u/", has an empty file name; its parent path "/u" is
    // what the folder's parent can be compared with below.
    if (!root.has_filename()) root = root.parent_path();
    const fs::path folder = (root / name_).lexically_normal();
    // Only a folder directly below the root, whatever the name's dots would make of it.
    if (folder.parent_path() != root || folder.filename() != fs::path(name_)) return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    // Tested before ec, because looking up a path that does not exist may set ec as well; a new
    // profile has no folder yet and must pass.
    if (status.type() == fs::file_type::not_found) return true;
    return !ec && status.type() == fs::file_type::directory;
}

bool ProfileFolder::activate() {
    if (name_.empty() || !isSafeFolder()) return false;
    host_.createDirectory(getFolder());
    host_.setUserFolder(getFolder());
    return true;
}

void ProfileFolder::deactivate() {
    if (!rootFolder_.empty()) host_.setUserFolder(rootFolder_);
}

bool ProfileFolder::loadFile(const std::string& path, std::string& text) {
    return host_.loadFile(path, text);
}

bool ProfileFolder::saveFile(const std::string& path, const std::string& text) {
    return host_.saveFile(path, text);
}

// The user folder is moved back to the root before the checks, so the host stops using this
// profile's folder even when the folder is then refused or does not exist.
void ProfileFolder::erase() {
    if (name_.empty()) return;
    // Only a user folder inside this profile's folder is given back; another profile's stays.
    if (!rootFolder_.empty() && host_.getUserFolder() == getFolder()) host_.setUserFolder(rootFolder_);
    if (!isSafeFolder()) return;
    std::error_code ec;
    if (fs::symlink_status(getFolder(), ec).type() != fs::file_type::directory) return;
    host_.removeDirectory(getFolder());
}

// --- the store ------------------------------------------------------------------------------------

ProfileStore::ProfileStore(ProfileHost& host) : host_(host), rootFolder_(host.getUserFolder()) {
    // The root was taken from the host before this call, because setActive inside it moves the
    // host's user folder to a profile. The host's callbacks and the reload can therefore run while
    // the store is still being constructed.
    load();
}

ProfileStore::~ProfileStore() = default;

bool ProfileStore::isValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Compared as an unsigned byte, so the bytes of a non-ASCII letter, 0x80 and up, lie above
        // the range; a space, 0x20, lies just below it.
        const auto code = static_cast<unsigned char>(c);
        return code >= 0x21 && code <= 0x7E && c != '/' && c != '\\';
    });
}

void ProfileStore::load() {
    // Without a user folder there is nowhere to keep profiles.
    if (rootFolder_.empty()) return;
    std::string text;
    std::error_code ec;
    // Looked up before the read, because a reader that sets a bad file aside would make a damaged
    // list look like a first start.
    const bool there = fs::symlink_status(joinPath(rootFolder_, kFileName), ec).type() != fs::file_type::not_found;
    if (!host_.loadFile(joinPath(rootFolder_, kFileName), text)) {
        // A list that is there but could not be read (the reader set it aside) is made again.
        if (there && !ec) {
            rebuildFromFolders();
            return;
        }
        if (users_.empty()) {
            // The name must be listed before it can be activated, and it must be active before the
            // save for the list to record it.
            addUser(kDefaultName);
            setActive(kDefaultName);
            save();
        }
        return;
    }
    JsonDocument document(text);
    const JsonNode names = document.find("users");
    // Text that parses to something else, such as an object without "users", counts as damaged. A
    // single entry of the wrong kind does not; the loop below skips it.
    const bool whole = document.root() != nullptr && document.root()->kind == JsonKind::Object &&
                       names.node() != nullptr && names.node()->kind == JsonKind::Array;
    if (!whole) {
        const std::string path = joinPath(rootFolder_, kFileName);
        const std::string aside = host_.setAside(path);
        ofLog(OF_LOG_ERROR,
              "ProfileStore: the player list %s is damaged; %s, the list is made from the player folders",
              path.c_str(), aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
        rebuildFromFolders();
        return;
    }
    for (int32_t i = 0; i < names.size(); ++i) {
        const JsonNode entry = names.at(i);
        if (entry.node() == nullptr || entry.node()->kind != JsonKind::String) continue;
        // Invalid and repeated names drop out here: "default", "Ann", "Ann", "a/b" leaves
        // "default" and "Ann".
        addUser(entry.asString());
    }
    const JsonNode active = document.find("active");
    setActive(active.isNull() ? std::string(kDefaultName) : active.asString());
    // setActive does nothing for a name that is not listed and leaves no profile active when the
    // folder is refused; both cases end here.
    if (active_ == nullptr) activateLatestFolder();
}

namespace {

// When anything in the folder was last written: the folder itself (a save replaced by a rename
// changes it) or a file directly in it.
fs::file_time_type lastWritten(const fs::path& folder) {
    std::error_code ec;
    fs::file_time_type latest = fs::last_write_time(folder, ec);
    // A folder whose time cannot be read ranks lowest instead of ending the search.
    if (ec) latest = fs::file_time_type::min();
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code entryError;
        if (it->symlink_status(entryError).type() != fs::file_type::regular) continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (!entryError && written > latest) latest = written;
    }
    return latest;
}

bool hasRealFolder(const ProfileFolder& profile) {
    std::error_code ec;
    return profile.isSafeFolder() &&
           fs::symlink_status(profile.getFolder(), ec).type() == fs::file_type::directory;
}

}  // namespace

void ProfileStore::rebuildFromFolders() {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(rootFolder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (it->symlink_status(entryError).type() == fs::file_type::directory && isValidName(name))
            found.push_back(name);
    }
    // "default" sorts before everything else, then bytes decide, so capitals precede small
    // letters: "zoe", "Bob", "default" becomes "default", "Bob", "zoe".
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        if ((a == kDefaultName) != (b == kDefaultName)) return a == kDefaultName;
        return a < b;
    });
    for (const std::string& name : found) addUser(name);
    if (users_.empty()) addUser(kDefaultName);
    activateLatestFolder();
    // Reached when no listed profile has a folder yet, as with an empty root; activating "default"
    // creates its folder.
    if (active_ == nullptr) setActive(kDefaultName);
    save();
}

void ProfileStore::activateLatestFolder() {
    const ProfileFolder* latest = nullptr;
    fs::file_time_type latestTime = fs::file_time_type::min();
    for (const auto& user : users_) {
        const auto* folder = dynamic_cast<const ProfileFolder*>(user.get());
        if (folder == nullptr || !hasRealFolder(*folder)) continue;
        const fs::file_time_type written = lastWritten(folder->getFolder());
        // The null test lets the first folder win even with the lowest possible time. With equal
        // times the profile listed earlier stays.
        if (latest == nullptr || written > latestTime) {
            latest = folder;
            latestTime = written;
        }
    }
    if (latest != nullptr) setActive(latest->getName());
}

// The pointer belongs to the store and holds until that profile is removed; adding others does not
// move it, since the list holds pointers. Names are compared with case.
Profile* ProfileStore::findUser(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& user : users_) {
        if (user->getName() == name) return user.get();
    }
    return nullptr;
}

void ProfileStore::addUser(const std::string& name) {
    if (!isValidName(name) || findUser(name) != nullptr) return;
    users_.push_back(std::make_unique<ProfileFolder>(host_, rootFolder_, name));
}

// Choosing the active profile again does nothing, so it causes no reload. If the new profile
// refuses to activate, none is active afterwards; the old one is not brought back.
void ProfileStore::setActive(const std::string& name) {
    Profile* profile = findUser(name);
    if (profile == nullptr || profile == active_) return;
    if (active_ != nullptr) {
        // Called while the user folder is still the old profile's; after deactivate, late saves
        // would land in the root.
        host_.beforeProfileLeaves();
        active_->deactivate();
    }
    active_ = nullptr;
    if (!profile->activate()) return;
    active_ = profile;
    onActiveUserChanged();
}

void ProfileStore::removeUser(const std::string& name) {
    Profile* profile = findUser(name);
    if (profile == nullptr) return;
    if (profile == active_) {
        host_.beforeProfileLeaves();
        active_->deactivate();
        active_ = nullptr;
    }
    const auto found =
        std::find_if(users_.begin(), users_.end(), [&](const auto& user) { return user.get() == profile; });
    // Taken out of the list but kept alive until its folder is erased. No other profile becomes
    // active in its place.
    std::unique_ptr<Profile> removed = std::move(*found);
    users_.erase(found);
    removed->erase();
}

bool ProfileStore::save() {
    if (rootFolder_.empty()) return false;
    JsonDocument document("");
    // With no active profile the entry is left out, and load then tries "default".
    if (active_ != nullptr) document.getOrAdd("active", JsonKind::String).setString(active_->getName());
    const JsonNode names = document.getOrAdd("users", JsonKind::Array);
    for (const auto& user : users_) names.getOrAdd("", JsonKind::String).setString(user->getName());
    // Straight into the root folder: other threads keep building paths from the user folder.
    return host_.saveFile(joinPath(rootFolder_, kFileName), document.toString());
}

bool ProfileStore::takeOverDefaultSaves(const std::string& name) {
    auto* from = dynamic_cast<ProfileFolder*>(active_);
    auto* to = dynamic_cast<ProfileFolder*>(findUser(name));
    if (from == nullptr || to == nullptr || from == to || from->getName() != kDefaultName) return false;
    // These two calls belong in this order: the first lets the host save what is pending, the
    // second waits until background writes are on disk, so the copy finds complete files.
    host_.beforeProfileLeaves();
    host_.finishWrites();
    std::error_code ec;
    const fs::path source = from->getFolder();
    const fs::path target = to->getFolder();
    if (fs::symlink_status(source, ec).type() != fs::file_type::directory) return false;
    // The target must be a real folder of its own below the root, as when it is activated.
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() == fs::file_type::not_found) host_.createDirectory(target.string());
    // Looked at again because the folder may just have been created; this also turns away a link
    // or a plain file in its place.
    if (fs::symlink_status(target, ec).type() != fs::file_type::directory) return false;
    bool copied = false;
    // Plain files and folders only: a link is neither followed nor copied.
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec) break;
        const fs::path relative = it->path().lexically_relative(source);
        if (type == fs::file_type::directory) {
            // The walk reports a folder before its contents, so the target folder exists when its
            // files are copied.
            fs::create_directory(target / relative, ec);
        } else if (type == fs::file_type::regular) {
            copied |= fs::copy_file(it->path(), target / relative, fs::copy_options::skip_existing, ec);
        } else {
            continue;
        }
        // The loop stops on a set ec; clearing it lets the remaining files be copied after one has
        // failed.
        ec.clear();
    }
    return copied;
}

void ProfileStore::onActiveUserChanged() {
    // Runs with the user folder already on the new profile, so the objects read its files; the
    // host and the listeners come after and find them reloaded.
    IReload::reloadAll();
    host_.onProfileActivated();
    EventDispatcher::instance()->post(event_names::kEChangeActiveUser, this, active_);
}

#pragma once

#include <memory>
#include <string>
#include <vector>

// What the profiles need of their owner: the per-user folder that every save path is built from,
// the device's save files and folders, and the settings that follow the active profile.
class ProfileHost {
  public:
    virtual ~ProfileHost() = default;
    virtual std::string getUserFolder() const = 0;
    virtual void setUserFolder(const std::string& folder) = 0;
    virtual bool loadFile(const std::string& path, std::string& text) = 0;
    virtual bool saveFile(const std::string& path, const std::string& text) = 0;
    virtual bool createDirectory(const std::string& path) = 0;
    virtual bool removeDirectory(const std::string& path) = 0;
    // The active profile is about to go (another one is chosen, or it is deleted) while its folder
    // is still the user folder: what saves on its way out saves now.
    virtual void beforeProfileLeaves() {}
    // Another profile has become active and the reloadable objects have read its folder.
    virtual void onProfileActivated() {}
    // Waits until the saves written in the background are on disk.
    virtual void finishWrites() {}
    // Moves a damaged file out of the way (to its path and ".damaged", then ".damaged.2" and up);
    // the new path, or empty when it could not be moved.
    virtual std::string setAside(const std::string& path) = 0;
};

// One player's storage.
class Profile {
  public:
    virtual ~Profile() = default;
    virtual std::string getName() const = 0;
    // Makes the profile's storage the current one; false when it cannot be used.
    virtual bool activate() = 0;
    virtual void deactivate() = 0;
    virtual bool loadFile(const std::string& path, std::string& text) = 0;
    virtual bool saveFile(const std::string& path, const std::string& text) = 0;
    virtual void erase() = 0;
};

// A profile kept in the folder of its name directly below the root folder.
class ProfileFolder : public Profile {
  public:
    ProfileFolder(ProfileHost& host, std::string rootFolder, std::string name);
    std::string getName() const override { return name_; }
    std::string getFolder() const;
    // Refused when the folder is a link or lies anywhere but directly below the root.
    bool activate() override;
    void deactivate() override;
    bool loadFile(const std::string& path, std::string& text) override;
    bool saveFile(const std::string& path, const std::string& text) override;
    // Removes the folder with everything in it; a link is neither followed nor removed. When the
    // user folder is this profile's folder, the root becomes the user folder.
    void erase() override;
    // The folder is a real folder (or is missing) directly below the root.
    bool isSafeFolder() const;

  private:
    ProfileHost& host_;
    std::string rootFolder_;
    std::string name_;
};

// The players' profiles, listed in "profile.json" in the root folder, and the active one, whose
// folder is the host's user folder. Main thread only.
class ProfileStore {
  public:
    static constexpr const char* kFileName = "profile.json";
    static constexpr const char* kDefaultName = "default";
    static constexpr size_t kMaxNameLength = 12;

    // Reads the list from the host's user folder, which becomes the root folder. A list that does
    // not read as one is set aside and made anew from the players' folders there. When no listed
    // profile ends up active while some listed profile has its folder, the most recently written
    // of those becomes active: saves never go into the root beside the players' folders.
    explicit ProfileStore(ProfileHost& host);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // A name that can be a folder of its own below the root: 1 to 12 characters from '!' to '~',
    // without '/' or '\\', not "." or "..".
    static bool isValidName(const std::string& name);

    Profile* findUser(const std::string& name) const;
    // Adds nothing for a name in use or one that is not valid. Does not save.
    void addUser(const std::string& name);
    void setActive(const std::string& name);
    // Deletes the profile with its folder. Does not save.
    void removeUser(const std::string& name);
    // Writes the list into the root folder; the user folder is left alone.
    bool save();
    // While "default" is active and holds saves, copies them into the folder of the named profile,
    // which is not active yet; files there already are kept. Whether anything was copied.
    bool takeOverDefaultSaves(const std::string& name);

    const std::vector<std::unique_ptr<Profile>>& getUsers() const { return users_; }
    Profile* getActive() const { return active_; }
    const std::string& getRootFolder() const { return rootFolder_; }

  private:
    void load();
    // The list from the folders below the root that can be profiles, "default" first, the others
    // in byte-wise order; the most recently written one becomes active.
    void rebuildFromFolders();
    // Makes the most recently written of the listed profiles that have a folder active.
    void activateLatestFolder();
    void onActiveUserChanged();

    ProfileHost& host_;
    std::vector<std::unique_ptr<Profile>> users_;
    Profile* active_ = nullptr;
    std::string rootFolder_;
};

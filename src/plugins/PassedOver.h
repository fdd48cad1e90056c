#pragma once
// The plug-ins start-up passes over because an earlier launch stopped or hung while it
// was asking them whether they are compatible: a list in the user's data folder, so that
// one bad plug-in costs one launch, not every launch. A file is known by its path and the
// identity it had when it was asked (device, inode, size and change time), so a plug-in
// replaced by a new version is looked at again.

#include <vector>

#include <QString>

namespace rw {

enum class PassReason { Stopped, Hung };

struct PassedOverFile {
    QString path;
    PassReason reason = PassReason::Stopped;
    qint64 size = -1;
    qint64 changedMs = -1;
    qint64 device = -1;
    qint64 inode = -1;
};

// The file at path as it is now (-1 for what can't be had).
PassedOverFile FileAsItIs(const QString& path, PassReason reason = PassReason::Stopped);
// The same file, by its identity.
bool SameFile(const PassedOverFile& a, const PassedOverFile& b);

class PassedOverList {
  public:
    // The list stored in dataFolder; none there is an empty list.
    explicit PassedOverList(const QString& dataFolder);

    const std::vector<PassedOverFile>& Files() const { return files_; }
    // The entry of the plug-in file at path as it is now, or none.
    const PassedOverFile* Find(const QString& path) const;
    // Adds the file at path as it is now and stores the list; false when it can't be
    // stored (the plug-in is then passed over at this launch only).
    bool Add(const QString& path, PassReason reason);
    // Adds the file as it was, in place of any entry for its path, and stores the list.
    bool Add(const PassedOverFile& file);
    // Every plug-in is looked at again at the next launch.
    bool Clear();

  private:
    bool Store();

    QString file_;
    std::vector<PassedOverFile> files_;
};

} // namespace rw

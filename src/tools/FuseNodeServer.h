#pragma once

#include "tools/HidNode.h"
#include "tools/PS2Node.h"

#include <QString>
#include <sys/stat.h>

// Mounts a folder with the two regular-file nodes of one simulated keyboard and serves them
// until SIGINT or SIGTERM. Regular files, because FUSE refuses character devices' ioctls but
// passes a regular file's restricted ioctls (their sizes are encoded in the command).
class TFuseNodeServer {
public:
    // renumber: the HID node takes a new name after each restart of the keyboard.
    TFuseNodeServer(std::shared_ptr<TKeyboardSimulator> simulator, int featureSize,
                    bool renumber = false);

    // Blocks until a signal ends the service; unmounts before it returns. Raises EError when
    // the folder cannot be mounted.
    void Run(const QString& mountPoint);

    // The file system operations, one per FUSE callback.
    int GetAttributes(const char* path, struct stat* attributes);
    int List(const char* path, void* buffer, void* filler);
    int Open(const char* path, int flags, uint64_t& handle);
    int CheckAccess(const char* path, int mask);
    int ChangeMode(const char* path, mode_t mode);
    int Control(const char* path, unsigned command, uint64_t handle, void* data);

private:
    enum TNode { nnNone, nnRoot, nnHid, nnPS2 };
    TNode NodeOf(const char* path) const;
    mode_t& ModeOf(TNode node);
    int HidControl(unsigned command, uint64_t handle, void* data);
    int PS2Control(unsigned command, void* data);

    THidNode hid_;
    TPS2Node ps2_;
    mode_t hidMode_ = 0600;
    mode_t ps2Mode_ = 0600;
    struct timespec started_ {};
};

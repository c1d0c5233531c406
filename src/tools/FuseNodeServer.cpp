// Presents a simulated keyboard as a small FUSE file system: a root folder with a HID node and a
// PS/2 node that are driven by ioctls. Free functions with the signatures libfuse expects fetch
// the server object from the FUSE context and pass each call to the matching method. Each method
// first works out from the path which node is meant, then answers itself or hands over to the node
// object. Opening the HID node stores the keyboard's boot number in the file handle, and later
// ioctls bring it back. Results follow the FUSE convention, with failures as negative errno
// values.
#define FUSE_USE_VERSION 35

#include "tools/FuseNodeServer.h"

#include "support/Error.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fuse.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <unistd.h>

namespace {

const char* const PS2Name = "mvkbddrv";

// Works only inside a FUSE callback, where the context is set; private_data is the object that Run
// passed to fuse_new.
TFuseNodeServer& Server() {
    return *static_cast<TFuseNodeServer*>(fuse_get_context()->private_data);
}

void* Init(fuse_conn_info* /*connection*/, fuse_config* config) {
    // No caching: the HID node comes and goes with the keyboard's restarts.
    config->entry_timeout = 0;
    // A name looked up while the keyboard was away must be asked for again, or the node would seem
    // missing after its return.
    config->negative_timeout = 0;
    config->attr_timeout = 0;
    config->direct_io = 1;
    // libfuse replaces private_data with what init returns, so the pointer has to be handed back
    // or Server() would lose its object.
    return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* attributes, fuse_file_info* /*file*/) {
    return Server().GetAttributes(path, attributes);
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t filler, off_t /*offset*/,
            fuse_file_info* /*file*/, fuse_readdir_flags /*flags*/) {
    // The filler travels as a plain pointer, which keeps the FUSE types out of the class's header;
    // List casts it back.
    return Server().List(path, buffer, reinterpret_cast<void*>(filler));
}

int OpenFile(const char* path, fuse_file_info* file) {
    const int result = Server().Open(path, file->flags, file->fh);
    file->direct_io = 1;
    file->nonseekable = 1;
    return result;
}

int Access(const char* path, int mask) {
    return Server().CheckAccess(path, mask);
}

int ChMod(const char* path, mode_t mode, fuse_file_info* /*file*/) {
    return Server().ChangeMode(path, mode);
}

int IoCtl(const char* path, unsigned int command, void* /*arg*/, fuse_file_info* file,
          unsigned int flags, void* data) {
    // A 32-bit caller on a 64-bit system may lay out its structures differently, so its calls are
    // refused.
    if (flags & FUSE_IOCTL_COMPAT)
        return -ENOSYS;
    return Server().Control(path, command, file->fh, data);
}

// Only the owner's bits count: 0600 grants reading and writing, 0400 reading alone, and 0066
// neither.
bool Grants(mode_t mode, bool read, bool write) {
    return (!read || (mode & S_IRUSR)) && (!write || (mode & S_IWUSR));
}

bool Grants(mode_t mode, int flags) {
    // The access mode is a value and not a set of bits, O_RDONLY being 0, so it is masked out and
    // compared.
    const int access = flags & O_ACCMODE;
    return Grants(mode, access == O_RDONLY || access == O_RDWR,
                  access == O_WRONLY || access == O_RDWR);
}

} // namespace

TFuseNodeServer::TFuseNodeServer(std::shared_ptr<TKeyboardSimulator> simulator, int featureSize,
                                 bool renumber)
    : hid_(simulator, featureSize, renumber), ps2_(simulator) {
    clock_gettime(CLOCK_REALTIME, &started_);
}

// Only the HID node's current name matches. After a renumbering restart "/hidraw0" is unknown and
// "/hidraw1" is the node. Whether the keyboard is present is not tested here; callers that care
// ask hid_.Present().
TFuseNodeServer::TNode TFuseNodeServer::NodeOf(const char* path) const {
    if (std::strcmp(path, "/") == 0)
        return nnRoot;
    if (path[0] == '/' && hid_.NodeName().toLatin1() == path + 1)
        return nnHid;
    if (path[0] == '/' && std::strcmp(path + 1, PS2Name) == 0)
        return nnPS2;
    return nnNone;
}

// Everything but the HID node gets the PS/2 mode, so callers must sort out the root folder and
// unknown paths first.
mode_t& TFuseNodeServer::ModeOf(TNode node) {
    return node == nnHid ? hidMode_ : ps2Mode_;
}

int TFuseNodeServer::GetAttributes(const char* path, struct stat* attributes) {
    const TNode node = NodeOf(path);
    if (node == nnNone || (node == nnHid && !hid_.Present()))
        return -ENOENT;
    std::memset(attributes, 0, sizeof *attributes);
    attributes->st_uid = getuid();
    attributes->st_gid = getgid();
    // All times are the moment the server object was built, so they stay the same however often
    // the keyboard restarts.
    attributes->st_atim = attributes->st_mtim = attributes->st_ctim = started_;
    if (node == nnRoot) {
        attributes->st_mode = S_IFDIR | 0755;
        attributes->st_nlink = 2;
    } else {
        attributes->st_mode = S_IFREG | ModeOf(node);
        attributes->st_nlink = 1;
    }
    return 0;
}

int TFuseNodeServer::List(const char* path, void* buffer, void* filler) {
    if (NodeOf(path) != nnRoot)
        return -ENOTDIR;
    const auto fill = reinterpret_cast<fuse_fill_dir_t>(filler);
    const auto flags = static_cast<fuse_fill_dir_flags>(0);
    // Offset 0 tells libfuse that the whole listing comes in one go, which is why ReadDir can
    // ignore the offset it is given.
    fill(buffer, ".", nullptr, 0, flags);
    fill(buffer, "..", nullptr, 0, flags);
    if (hid_.Present())
        fill(buffer, hid_.NodeName().toLatin1().constData(), nullptr, 0, flags);
    fill(buffer, PS2Name, nullptr, 0, flags);
    return 0;
}

int TFuseNodeServer::Open(const char* path, int flags, uint64_t& handle) {
    const TNode node = NodeOf(path);
    if (node == nnRoot)
        return -EISDIR;
    if (node == nnNone)
        return -ENOENT;
    // The node's own mode decides, for every caller alike: a test run as root can still meet
    // a node it may not open.
    if (!Grants(ModeOf(node), flags))
        return -EACCES;
    handle = 0;
    // The mode was tested first, so a forbidden open gives EACCES even while the keyboard is away.
    // The boot number kept as the handle lets the HID node tell this opening from those made after
    // a restart.
    if (node == nnHid) {
        int boot = 0;
        if (!hid_.Open(boot))
            return -ENOENT;
        handle = static_cast<uint64_t>(boot);
    }
    return 0;
}

int TFuseNodeServer::CheckAccess(const char* path, int mask) {
    const TNode node = NodeOf(path);
    if (node == nnNone || (node == nnHid && !hid_.Present()))
        return -ENOENT;
    if (node == nnRoot)
        return 0;
    // Execute permission is not looked at, and a mere existence check (mask 0) asks for neither
    // right and passes.
    return Grants(ModeOf(node), mask & R_OK, mask & W_OK) ? 0 : -EACCES;
}

int TFuseNodeServer::ChangeMode(const char* path, mode_t mode) {
    const TNode node = NodeOf(path);
    if (node != nnHid && node != nnPS2)
        return node == nnRoot ? -EPERM : -ENOENT;
    // Only the permission bits are kept, since the file type is added in GetAttributes. The mode
    // belongs to the server and not to a boot, so it outlasts restarts and new names.
    ModeOf(node) = mode & 0777;
    return 0;
}

int TFuseNodeServer::Control(const char* path, unsigned command, uint64_t handle, void* data) {
    // A handle opened before the keyboard came back under another name still reaches the HID
    // node: its boot decides what it gets, as an unplugged hidraw node answers.
    if (std::strncmp(path, "/hidraw", 7) == 0)
        return HidControl(command, handle, data);
    if (NodeOf(path) == nnPS2)
        return PS2Control(command, data);
    return -ENOTTY;
}

// Returns a byte count, 0 or a negative errno. The caller's buffer size is part of the command
// number, and the commands of variable length are matched by rebuilding them with that same size.
int TFuseNodeServer::HidControl(unsigned command, uint64_t handle, void* data) {
    const auto boot = static_cast<int>(handle);
    const size_t size = _IOC_SIZE(command);
    const auto bytes = static_cast<uint8_t*>(data);
    if (command == HIDIOCGRDESCSIZE) {
        *static_cast<int*>(data) = static_cast<int>(hid_.ReportDescriptor().size());
        return 0;
    }
    if (command == HIDIOCGRDESC) {
        // FUSE passes no input for a read-only command, so the caller's size is unknown: the
        // whole descriptor goes back, its size with it.
        auto* descriptor = static_cast<hidraw_report_descriptor*>(data);
        const QByteArray value = hid_.ReportDescriptor();
        descriptor->size = static_cast<uint32_t>(value.size());
        // The descriptor has 21 bytes, or 22 once a report carries 256 data bytes or more, so it
        // fits the structure's 4096-byte array.
        std::memcpy(descriptor->value, value.constData(), static_cast<size_t>(value.size()));
        return 0;
    }
    if (command == HIDIOCGRAWINFO) {
        auto* info = static_cast<hidraw_devinfo*>(data);
        info->bustype = BUS_USB;
        info->vendor = static_cast<int16_t>(THidNode::VendorId);
        info->product = static_cast<int16_t>(THidNode::ProductId);
        return 0;
    }
    const auto text = [&](const QString& value) {
        const QByteArray bytes = value.toUtf8();
        // The closing zero is counted when there is room: the 25-character name gives 26 for a
        // 256-byte buffer. A 10-byte buffer gets the first 10 characters and no zero.
        const size_t length = std::min(size, static_cast<size_t>(bytes.size()) + 1);
        std::memcpy(data, bytes.constData(), length);
        return static_cast<int>(length);
    };
    if (command == HIDIOCGRAWNAME(size))
        return text(hid_.Name());
    if (command == HIDIOCGRAWPHYS(size))
        return text(THidNode::Phys());
    // Any size reaches the node, which applies its own rule. With 9-byte reports, setting with a
    // size of 65 gives EPIPE, while getting with 65 fills and returns 9.
    if (command == HIDIOCSFEATURE(size))
        return hid_.SetFeature(boot, bytes, size);
    if (command == HIDIOCGFEATURE(size))
        return hid_.GetFeature(boot, bytes, size);
    return -ENOTTY;
}

int TFuseNodeServer::PS2Control(unsigned command, void* data) {
    if (command == SimPS2ExchangeCommand)
        return ps2_.Exchange(*static_cast<TSimPS2Exchange*>(data));
    if (command == SimPS2VersionCommand) {
        *static_cast<uint32_t*>(data) = SimPS2DriverVersion;
        return 0;
    }
    return -ENOTTY;
}

// The order matters: the session must exist before it is mounted, and the signal handlers need the
// mounted session. Teardown runs in reverse and comes before the loop's result is examined, so a
// failed loop is unmounted too.
void TFuseNodeServer::Run(const QString& mountPoint) {
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = OpenFile;
    operations.access = Access;
    operations.chmod = ChMod;
    operations.ioctl = IoCtl;

    char program[] = "tastix-sim";
    char option[] = "-o";
    char names[] = "fsname=tastix-sim,subtype=tastix-sim";
    char* argv[] = {program, option, names, nullptr};
    fuse_args arguments = FUSE_ARGS_INIT(3, argv);
    // Passing this here is what makes the object reachable from the callbacks.
    fuse* session = fuse_new(&arguments, &operations, sizeof operations, this);
    // Parsing may have copied the arguments.
    fuse_opt_free_args(&arguments);
    if (!session)
        throw EError(QStringLiteral("Cannot start the FUSE session"));
    const QByteArray path = mountPoint.toLocal8Bit();
    if (fuse_mount(session, path.constData()) != 0) {
        // Nothing is mounted at this point, so the session is only destroyed.
        fuse_destroy(session);
        throw EError(QStringLiteral("Cannot mount \"%1\" (is /dev/fuse there and fusermount3 "
                                    "installed, and is the folder empty?)")
                         .arg(mountPoint));
    }
    fuse_session* fuseSession = fuse_get_session(session);
    // A shell starts background jobs with SIGINT ignored, and libfuse leaves an ignored signal
    // ignored: take both stop signals back so that either ends the service cleanly.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    fuse_set_signal_handlers(fuseSession);
    // This loop serves one request at a time, which the HID node relies on because it is not
    // thread-safe. It ends with 0 or a positive signal number on a normal stop and a negative
    // errno on failure, hence the test below for less than 0.
    const int result = fuse_loop(session);
    fuse_remove_signal_handlers(fuseSession);
    fuse_unmount(session);
    fuse_destroy(session);
    if (result < 0)
        throw EError(QStringLiteral("Serving \"%1\" failed: %2")
                         .arg(mountPoint, QString::fromLocal8Bit(std::strerror(-result))));
}

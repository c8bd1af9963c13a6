#pragma once

#include <filesystem>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

// Makes files and folders whose permission bits forbid writing really unwritable for this thread,
// also when the tests run as root: root's override of those bits (CAP_DAC_OVERRIDE) is taken out of
// the thread's effective capabilities while this lives. Without that capability it changes nothing.
class WriteProtection {
public:
    WriteProtection() {
        m_saved = current();
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        set(lowered);
    }
    ~WriteProtection() { set(m_saved); }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    // Removes the write bits of `path` (a file or a folder).
    static void makeReadOnly(const std::filesystem::path& path) {
        using std::filesystem::perms;
        std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
    // Gives the owner its write bit back, so the folder can be cleaned up.
    static void makeWritable(const std::filesystem::path& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }

private:
    struct Saved {
        __user_cap_data_struct data[2];
        __user_cap_data_struct& operator[](int i) { return data[i]; }
    };

    static Saved current() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        Saved saved{};
        syscall(SYS_capget, &header, saved.data);
        return saved;
    }
    static void set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, data);
    }
    static void set(Saved& saved) { set(saved.data); }

    Saved m_saved;
};

} // namespace testing_support

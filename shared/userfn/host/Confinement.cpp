#include "shared/userfn/host/Confinement.h"

#include "shared/userfn/ReadRestriction.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULO_CONFINE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TABULO_CONFINE_ASAN 1
#endif

namespace tabulo::userfn {

namespace {

// The CPU a helper may use in its whole life: far above any fit, a bound for
// a helper whose program has gone. A single call is bounded by the program,
// which ends a helper that does not answer in time.
constexpr rlim_t kLifetimeCpuSeconds = 8 * 3600;
// What the helper may write to its log; more is no message anybody reads.
constexpr rlim_t kLogBytes = 1 << 20;
// Standard streams, the socket and what a load opens for a moment.
constexpr rlim_t kOpenFiles = 16;

rlim_t cpuSecondsUsed() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // Whole seconds, rounded up: the kernel counts in ticks.
    return static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1);
}

// Sets the limit to at most `soft` and `hard`, never above the hard limit
// the helper inherited: that one cannot be raised without privileges, and a
// lower one (`ulimit -v`, `-t` on a shared machine) stays as it is.
bool lowerLimit(int resource, rlim_t soft, rlim_t hard) {
    rlimit now{};
    if (::getrlimit(resource, &now) != 0) return false;
    const rlim_t newHard = std::min(hard, now.rlim_max); // RLIM_INFINITY is the largest value
    const rlimit limit{std::min(soft, newHard), newHard};
    return ::setrlimit(resource, &limit) == 0;
}

#ifndef TABULO_CONFINE_ASAN
// Half the machine's memory, at least 1 GiB: enough for any model and its
// data, and a bound for a function that allocates without end.
rlim_t addressSpaceBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    const rlim_t half = pages > 0 && pageSize > 0 ? static_cast<rlim_t>(pages) * pageSize / 2 : 0;
    return std::max<rlim_t>(half, rlim_t(1) << 30);
}
#endif

std::string limitResources() {
    // At the soft limit SIGXCPU ends the helper (its handler cannot be
    // changed), at the hard one SIGKILL.
    const rlim_t cap = cpuSecondsUsed() + kLifetimeCpuSeconds;
    if (!lowerLimit(RLIMIT_CPU, cap, cap + 1)) return "CPU time";
#ifndef TABULO_CONFINE_ASAN // AddressSanitizer reserves terabytes of address space for its shadow
    const rlim_t memory = addressSpaceBytes();
    if (!lowerLimit(RLIMIT_AS, memory, memory)) return "memory";
#endif
    if (!lowerLimit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles)) return "open files";
    if (!lowerLimit(RLIMIT_FSIZE, kLogBytes, kLogBytes)) return "file size";
    if (!lowerLimit(RLIMIT_CORE, 0, 0)) return "core files";
    return {};
}

// What the helper reads once confined, besides its private folder: the
// system's libraries, the loader's cache and the time zone.
constexpr const char* kSystemReadable[] = {
    "/usr", "/lib", "/lib64", "/lib32", "/libx32", "/etc/ld.so.cache", "/etc/localtime"};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Lets the process read only `privateFolder` and kSystemReadable, and change
// nothing, through Landlock of ABI `abi` (1 or later). A Landlock domain also
// keeps the process from tracing or reading the memory of any process
// outside it, the program included. "" on success, else the step that failed.
std::string restrictReading(int abi, const std::string& privateFolder) {
    landlock_ruleset_attr attr{};
    attr.handled_access_fs =
        LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
        LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
        LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
        LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
        LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) attr.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
    const FileDescriptor ruleset(
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0)));
    if (ruleset.get() < 0) return std::string("Landlock ruleset: ") + std::strerror(errno);

    std::vector<std::string> readable(std::begin(kSystemReadable), std::end(kSystemReadable));
    readable.push_back(privateFolder);
    for (const std::string& path : readable) {
        const FileDescriptor at(::open(path.c_str(), O_PATH | O_CLOEXEC));
        struct stat st {};
        if (at.get() < 0 || ::fstat(at.get(), &st) != 0) continue; // not on this system
        landlock_path_beneath_attr rule{};
        rule.allowed_access =
            LANDLOCK_ACCESS_FS_READ_FILE | (S_ISDIR(st.st_mode) ? LANDLOCK_ACCESS_FS_READ_DIR : 0);
        rule.parent_fd = at.get();
        if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
            return "Landlock rule for " + path + ": " + std::strerror(errno);
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return std::string("Landlock: ") + std::strerror(errno);
    return {};
}

class Filter {
public:
    explicit Filter(std::uint32_t refused) : m_context(::seccomp_init(refused)) {}
    ~Filter() {
        if (m_context) ::seccomp_release(m_context);
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool valid() const { return m_context != nullptr && m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Allows the call (with all of `conditions`); a call this machine does not
    // have is skipped.
    template <typename... Conditions> void allow(const char* name, Conditions... conditions) {
        if (!m_context || !m_error.empty()) return;
        const int call = ::seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR) return;
        const scmp_arg_cmp list[] = {conditions..., {}};
        const int r = ::seccomp_rule_add_array(m_context, SCMP_ACT_ALLOW, call, sizeof...(conditions), list);
        if (r != 0) m_error = std::string("rule for ") + name + ": " + std::strerror(-r);
    }

    std::string load() {
        if (!m_context) return "no seccomp filter";
        if (!m_error.empty()) return m_error;
        const int r = ::seccomp_load(m_context);
        return r == 0 ? std::string() : std::string("seccomp: ") + std::strerror(-r);
    }

private:
    scmp_filter_ctx m_context;
    std::string m_error;
};

// Argument `index` compared with `op` (masked: `(argument & a) == b`).
scmp_arg_cmp argument(unsigned index, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) {
    return scmp_arg_cmp{index, op, a, b};
}

scmp_arg_cmp equals(unsigned index, scmp_datum_t value) {
    return argument(index, SCMP_CMP_EQ, value);
}

std::string loadFilter(int socket) {
    // Killing the whole process needs a recent kernel; a single-threaded
    // helper ends just as well when its only thread is killed.
    Filter f(::seccomp_api_get() >= 3 ? SCMP_ACT_KILL_PROCESS : SCMP_ACT_KILL);
    const auto fd = [](int n) { return equals(0, static_cast<scmp_datum_t>(n)); };
    const scmp_arg_cmp self = equals(0, static_cast<scmp_datum_t>(::getpid()));
    constexpr scmp_datum_t writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

    // Memory. Writing to a shared mapping of a file writes to the file, so a
    // shared mapping is of no file or not writable. Nor can it be made
    // writable later: the kernel allows that only for a file open for reading
    // and writing, and the helper holds none (its log is open for writing
    // only, and it opens files for reading only).
    for (const char* name : {"brk", "munmap", "mremap", "mprotect", "madvise"})
        f.allow(name);
    f.allow("mmap", argument(3, SCMP_CMP_MASKED_EQ, MAP_SHARED, 0));
    f.allow("mmap", argument(2, SCMP_CMP_MASKED_EQ, PROT_WRITE, 0));
    f.allow("mmap", argument(3, SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS));
    // Files: reading only (a library, the time zone, what the user's code reads).
    f.allow("open", argument(1, SCMP_CMP_MASKED_EQ, writing, 0));
    f.allow("openat", argument(2, SCMP_CMP_MASKED_EQ, writing, 0));
    for (const char* name :
         {"read", "pread64", "readv", "lseek", "close", "fstat", "newfstatat", "stat", "lstat", "statx",
          "getdents64", "readlink", "readlinkat", "access", "faccessat", "faccessat2", "getcwd"})
        f.allow(name);
    for (const scmp_datum_t command : {F_GETFD, F_SETFD, F_GETFL})
        f.allow("fcntl", equals(1, command));
    // Terminal queries of the Pascal run time.
    for (const scmp_datum_t request : {TCGETS, TIOCGWINSZ})
        f.allow("ioctl", equals(1, request));
    // Output: the log (standard output and error) and the program's socket.
    for (const int out : {STDOUT_FILENO, STDERR_FILENO}) {
        f.allow("write", fd(out));
        f.allow("writev", fd(out));
    }
    for (const char* name : {"recvfrom", "recvmsg", "sendto", "sendmsg"})
        f.allow(name, fd(socket));
    // Signals, to this process only; the CPU limit's signal keeps its action.
    for (const char* name : {"rt_sigprocmask", "rt_sigreturn", "sigaltstack", "restart_syscall"})
        f.allow(name);
    f.allow("rt_sigaction", argument(0, SCMP_CMP_NE, SIGXCPU));
    f.allow("rt_sigaction", equals(1, 0));
    f.allow("kill", self);
    f.allow("tgkill", self);
    f.allow("tkill", self);
    // Time, identity, scheduling; limits are read, never set.
    for (const char* name : {"time", "gettimeofday", "clock_gettime", "clock_getres", "nanosleep",
                             "clock_nanosleep", "sched_getaffinity", "sched_yield", "futex", "getrandom"})
        f.allow(name);
    for (const char* name : {"getpid", "gettid", "getppid", "getuid", "geteuid", "getgid", "getegid", "uname",
                             "sysinfo", "getrusage", "times", "getrlimit"})
        f.allow(name);
    f.allow("prlimit64", equals(0, 0), equals(2, 0));
    f.allow("exit");
    f.allow("exit_group");
    return f.load();
}

} // namespace

ConfinementResult confineProcess(const ConfinementLimits& limits) {
    ConfinementResult out;
    const auto refused = [&out](Failure failure, const std::string& detail) {
        out.failure = failure;
        out.detail = detail;
        return out;
    };
    // A kernel built without seccomp answers EINVAL.
    if (::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL)
        return refused(Failure::NoSyscallFilter, "the kernel has no seccomp");
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return refused(Failure::NotConfined, std::string("no new privileges: ") + std::strerror(errno));
    if (const std::string failed = limitResources(); !failed.empty())
        return refused(Failure::NotConfined, "the limit of " + failed + ": " + std::strerror(errno));
    // Without Landlock reading stays open; the program says so.
    if (const int abi = landlockVersion(); abi > 0)
        if (const std::string failed = restrictReading(abi, limits.privateFolder); !failed.empty())
            return refused(Failure::NotConfined, failed);
    if (const std::string failed = loadFilter(limits.socket); !failed.empty())
        return refused(Failure::NotConfined, failed);
    out.confined = true;
    return out;
}

} // namespace tabulo::userfn

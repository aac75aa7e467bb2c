#include "shared/userfn/host/Confinement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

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
// a helper whose program has gone.
constexpr rlim_t kLifetimeCpuSeconds = 8 * 3600;
// What the helper may write to its log; more is no message anybody reads.
constexpr rlim_t kLogBytes = 1 << 20;
// Standard streams, the socket and what a load opens for a moment.
constexpr rlim_t kOpenFiles = 16;

rlim_t g_cpuCap = RLIM_INFINITY;

rlim_t cpuSecondsUsed() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // Whole seconds, rounded up: the kernel counts in ticks.
    return static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1);
}

bool setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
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

std::string limitResources(int callSeconds) {
    const rlim_t used = cpuSecondsUsed();
    g_cpuCap = used + kLifetimeCpuSeconds;
    if (!setLimit(RLIMIT_CPU, std::min(used + callSeconds + 1, g_cpuCap), g_cpuCap)) return "CPU time";
#ifndef TABULO_CONFINE_ASAN // AddressSanitizer reserves terabytes of address space for its shadow
    const rlim_t memory = addressSpaceBytes();
    if (!setLimit(RLIMIT_AS, memory, memory)) return "memory";
#endif
    if (!setLimit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles)) return "open files";
    if (!setLimit(RLIMIT_FSIZE, kLogBytes, kLogBytes)) return "file size";
    if (!setLimit(RLIMIT_CORE, 0, 0)) return "core files";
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

    // Memory.
    for (const char* name : {"brk", "mmap", "munmap", "mremap", "mprotect", "madvise"})
        f.allow(name);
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
    // Signals, to this process only.
    for (const char* name :
         {"rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack", "restart_syscall"})
        f.allow(name);
    f.allow("kill", self);
    f.allow("tgkill", self);
    f.allow("tkill", self);
    // Time, identity, scheduling; limits are read, and only the CPU limit of a
    // call is set.
    for (const char* name : {"time", "gettimeofday", "clock_gettime", "clock_getres", "nanosleep",
                             "clock_nanosleep", "sched_getaffinity", "sched_yield", "futex", "getrandom"})
        f.allow(name);
    for (const char* name : {"getpid", "gettid", "getppid", "getuid", "geteuid", "getgid", "getegid", "uname",
                             "sysinfo", "getrusage", "times", "getrlimit"})
        f.allow(name);
    f.allow("prlimit64", equals(0, 0), equals(2, 0));
    f.allow("prlimit64", equals(0, 0), equals(1, RLIMIT_CPU));
    f.allow("exit");
    f.allow("exit_group");
    return f.load();
}

} // namespace

std::string confineProcess(const ConfinementLimits& limits) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return std::string("no new privileges: ") + std::strerror(errno);
    if (const std::string failed = limitResources(limits.callSeconds); !failed.empty())
        return "the limit of " + failed + ": " + std::strerror(errno);
    return loadFilter(limits.socket);
}

void allowCpuForOneCall(int seconds) {
    const rlim_t soft = std::min(cpuSecondsUsed() + static_cast<rlim_t>(seconds), g_cpuCap);
    setLimit(RLIMIT_CPU, soft, g_cpuCap);
}

} // namespace tabulo::userfn

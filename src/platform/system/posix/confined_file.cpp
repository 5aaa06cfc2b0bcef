#include "platform/system/confined_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <sstream>
#include <vector>

namespace grostan {

namespace {

std::vector<std::string> Parts(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(name);
    while (std::getline(in, part, '/')) parts.push_back(part);
    if (!name.empty() && name.back() == '/') parts.emplace_back();
    return parts;
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string TemporaryName(const std::string& leaf) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    return "." + leaf + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()) + ".tmp";
}

}  // namespace

bool IsConfinedName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    for (const std::string& part : Parts(name))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

bool WriteConfinedFile(const std::string& name, const void* data, size_t size) {
    if (!IsConfinedName(name)) return false;
    const std::vector<std::string> parts = Parts(name);
    Fd folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (size_t i = 0; i + 1 < parts.size() && folder.Valid(); ++i)
        folder = Fd(::openat(folder.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) return false;

    const std::string& leaf = parts.back();
    const std::string temp = TemporaryName(leaf);
    bool written = false;
    {
        Fd out(::openat(folder.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!out.Valid()) return false;
        written = WriteAll(out.Get(), data, size) && ::fsync(out.Get()) == 0;
    }
    // rename() replaces a link at the destination instead of following it.
    if (written && ::renameat(folder.Get(), temp.c_str(), folder.Get(), leaf.c_str()) == 0) return true;
    ::unlinkat(folder.Get(), temp.c_str(), 0);
    return false;
}

}  // namespace grostan

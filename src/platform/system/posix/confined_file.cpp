/*
 * Writes a file under the current folder by a relative name that may not leave it. The name is
 * checked first. Each folder on its path is then opened in turn without following links. The bytes
 * go to a hidden temporary file in the last folder, are flushed to disk and renamed over the
 * target. Fd closes each descriptor as it is replaced or dropped, and WriteSome retries writes
 * that a signal interrupts.
 */
#include "platform/system/confined_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "platform/system/system_rules.h"

namespace grostan {

namespace {

// Splits on '/' and keeps empty parts: "a//b" gives "a", "", "b", and a trailing slash adds an
// empty last part, so "a/b/" ends in "" and is refused.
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
    // Swapping hands the old descriptor to the moved-from object, whose destructor then closes it.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// write(), again when a signal interrupts it.
ssize_t WriteSome(int fd, const char* bytes, size_t count) {
    ssize_t n;
    while ((n = ::write(fd, bytes, count)) < 0 && errno == EINTR) {
    }
    return n;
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
    // Each step replaces folder and so closes the previous one; O_NOFOLLOW makes a linked folder
    // fail, which ends the walk.
    for (size_t i = 0; i + 1 < parts.size() && folder.Valid(); ++i)
        folder = Fd(::openat(folder.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) return false;

    const std::string& leaf = parts.back();
    const std::string temp = TemporaryName(leaf, static_cast<unsigned long>(::getpid()));
    bool written = false;
    {
        Fd out(::openat(folder.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!out.Valid()) return false;
        const auto writeSome = [&out](const char* bytes, size_t count) { return WriteSome(out.Get(), bytes, count); };
        written = WriteAll(data, size, writeSome) && ::fsync(out.Get()) == 0;
    }
    // rename() replaces a link at the destination instead of following it.
    if (written && ::renameat(folder.Get(), temp.c_str(), folder.Get(), leaf.c_str()) == 0) return true;
    ::unlinkat(folder.Get(), temp.c_str(), 0);
    return false;
}

}  // namespace grostan

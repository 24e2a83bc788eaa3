// The recent-file list of the File menu: most recent first, each path once, at most 16.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

class RecentFiles {
public:
    static constexpr std::size_t kCapacity = 16;

    RecentFiles() = default;
    explicit RecentFiles(std::vector<std::string> paths);

    // Moves `path` to the front; the oldest entry falls off a full list.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

} // namespace vantor

// The recent-file list.
#include "app/recent_files.h"

#include <algorithm>
#include <utility>

namespace vantor {

// Keeps paths newest first by removing a path before putting it back in front, then cutting the
// tail.
RecentFiles::RecentFiles(std::vector<std::string> paths)
{
    // Walks backwards, since each Add goes to the front: {a, b} ends as a, b.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if (!it->empty())
            Add(*it);
}

void RecentFiles::Add(const std::string& path)
{
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kCapacity)
        paths_.resize(kCapacity);
}

void RecentFiles::Remove(const std::string& path)
{
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

} // namespace vantor

/*
 * Searches the file list by folder, with or without subfolders, and by an optional match; an empty
 * match accepts every file. FindAllFiles() returns copies sorted by Id(), while FindFile() returns
 * the first hit in list order, so the two may disagree on which comes first. The static forms run
 * the same searches on Instance().
 */
#include "framework/resources/resource_files.h"

#include <algorithm>
#include <cctype>

namespace tessaro {
namespace {

std::string WithSlash(std::string_view dire) {
  std::string d(dire);
  // The closing slash keeps a search for "ui" from taking in "uikit/". An empty folder becomes
  // "/".
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool Belongs(const ResourceFiles::File& f, const std::string& dire, bool subfolders) {
  // A file without a folder is never found, whatever is searched for.
  if (f.dire.empty()) return false;
  // The subfolder search ignores case; the exact one doesn't.
  return subfolders ? StartsWithIgnoringCase(f.dire, dire) : f.dire == dire;
}

}  // namespace

bool ResourceFiles::File::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<ResourceFiles::File> ResourceFiles::FindAllFiles(std::string_view dire, bool subfolders,
                                                             const Match& match) const {
  const std::string d = WithSlash(dire);
  std::vector<File> found;
  for (const auto& f : files)
    if (Belongs(f, d, subfolders) && (!match || match(f))) found.push_back(f);
  // Stable, so files with equal ids keep their list order.
  std::stable_sort(found.begin(), found.end(), [](const File& a, const File& b) { return a.Id() < b.Id(); });
  return found;
}

std::optional<ResourceFiles::File> ResourceFiles::FindFile(std::string_view dire, bool subfolders,
                                                           const Match& match) const {
  const std::string d = WithSlash(dire);
  for (const auto& f : files)
    if (Belongs(f, d, subfolders) && (!match || match(f))) return f;
  return std::nullopt;
}

std::vector<ResourceFiles::File> ResourceFiles::FindAll(std::string_view dire, bool subfolders, const Match& match) {
  return Instance().FindAllFiles(dire, subfolders, match);
}

std::optional<ResourceFiles::File> ResourceFiles::Find(std::string_view dire, bool subfolders, const Match& match) {
  return Instance().FindFile(dire, subfolders, match);
}

}  // namespace tessaro

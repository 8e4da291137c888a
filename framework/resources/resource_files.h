#pragma once
// The index of loadable resource files, since the game cannot list a folder
// at run time: "Configs/ResourceFiles", generated at build time from assets/
// by tools/resource-index into the build's generated resource root.
//
//   for (const auto& f : tessaro::ResourceFiles::FindAll("Musics", false)) ...   // sorted by id
//   auto start = tessaro::ResourceFiles::Find("Game/Roads/Theme_1", false,
//                                             [](auto& f) { return f.name == "Start"; });
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/static_config.h"
#include "platform/records/record.h"

namespace tessaro {

class ResourceFiles : public StaticConfig<ResourceFiles> {
 public:
  static constexpr const char* kAssetName = "ResourceFiles";

  struct File {
    std::string path;               // loads the asset
    std::string dire;               // its folder, ending with "/"
    std::string name;               // file name without extension
    std::vector<std::string> tags;  // free tags (music is chosen by tag)
    std::vector<int> ids;           // the first one is the file's id
    // The first id, or -1 without ids.
    int Id() const { return ids.empty() ? -1 : ids.front(); }
    bool HasTag(std::string_view tag) const;
    BRISK_RECORD(File, path, dire, name, tags, ids)
  };
  using Match = std::function<bool(const File&)>;

  bool justFilesWithId = true;  // how the generator filtered; not read at run time
  std::vector<File> files;

  // Files of `dire` (with or without the closing "/"): exactly that folder, or
  // with `subfolders` every folder below it too, compared ignoring case.
  // Sorted by id, files without ids first; equal ids keep index order.
  static std::vector<File> FindAll(std::string_view dire, bool subfolders, const Match& match = {});
  // The first such file in index order, or none.
  static std::optional<File> Find(std::string_view dire, bool subfolders, const Match& match);

  // The same over this index (the static forms use Instance()).
  std::vector<File> FindAllFiles(std::string_view dire, bool subfolders, const Match& match = {}) const;
  std::optional<File> FindFile(std::string_view dire, bool subfolders, const Match& match) const;

  BRISK_RECORD_DERIVED(ResourceFiles, StaticConfigBase, justFilesWithId, files)
};

}  // namespace tessaro

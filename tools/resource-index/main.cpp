// resource-index: scans the asset folder and writes the resource file index
// (Configs/ResourceFiles.json) that the running game queries, because the game
// cannot list folders at run time. The build runs it whenever an asset changes.
//
//   resource-index <asset-folder> <output-file> [--just-files-with-id]
//
// One entry per loadable path (files that differ only in extension, such as a
// model and its icon, share one entry):
//   path  the path without extension, "/"-separated ("Musics/menu_1")
//   dire  its folder with a closing "/" ("Musics/")
//   name  the file name without extension ("menu_1")
//   ids   the last run of digits in the name ([1]); none when it has no digits
//   tags  the words of the name, without separators and numbers (["menu"])
// A sidecar "<name>.meta.json" beside the file may set "ids" and/or "tags"
// itself. With --just-files-with-id, files without ids are left out.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kIndexPath = "Configs/ResourceFiles";
constexpr const char* kMetaSuffix = ".meta.json";

struct Entry {
  std::string path, dire, name;
  std::vector<std::string> tags;
  std::vector<int> ids;
};

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Hidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string().front() == '.') return true;
  return false;
}

// The last run of digits; longer runs than an int holds are not ids.
std::vector<int> IdsFromName(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  if (begin == end || end - begin > 9) return {};
  return {std::stoi(name.substr(begin, end - begin))};
}

// Separators and numbers split the name into words ("menu_1", "menu2" -> menu).
std::vector<std::string> TagsFromName(const std::string& name) {
  std::vector<std::string> tags;
  std::string word;
  auto flush = [&] {
    if (!word.empty() && std::find(tags.begin(), tags.end(), word) == tags.end()) tags.push_back(word);
    word.clear();
  };
  for (char c : name) {
    if (c == '_' || c == '-' || c == ' ' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) flush();
    else word += c;
  }
  flush();
  return tags;
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Applies a sidecar; false (with a message) when it is not what it should be.
bool ApplyMeta(const fs::path& file, Entry& entry, std::string& error) {
  auto text = ReadFile(file);
  if (!text) {
    error = file.string() + ": cannot be read";
    return false;
  }
  Json j = Json::parse(*text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  try {
    if (j.contains("ids")) entry.ids = j.at("ids").get<std::vector<int>>();
    if (j.contains("tags")) entry.tags = j.at("tags").get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
  return true;
}

bool WriteAtomic(const fs::path& target, const std::string& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    if (!out) {
      error = temp.string() + ": cannot be written";
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = target.string() + ": " + ec.message();
    return false;
  }
  return true;
}

int Run(const fs::path& assets, const fs::path& output, bool justFilesWithId) {
  std::map<std::string, Entry> entries;  // by path, so the index is sorted and stable
  std::vector<fs::path> metas;
  std::error_code ec;
  if (fs::is_directory(assets, ec)) {
    for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      fs::path relative = fs::relative(it->path(), assets, ec);
      if (ec || Hidden(relative)) continue;
      std::string generic = relative.generic_string();
      if (EndsWith(generic, kMetaSuffix)) {
        metas.push_back(it->path());
        continue;
      }
      fs::path noExtension = relative;
      noExtension.replace_extension();
      Entry entry;
      entry.path = noExtension.generic_string();
      if (entry.path == kIndexPath || entry.path.find('\\') != std::string::npos) continue;
      std::string parent = noExtension.parent_path().generic_string();
      entry.dire = parent.empty() ? "" : parent + "/";
      entry.name = noExtension.filename().string();
      entry.ids = IdsFromName(entry.name);
      entry.tags = TagsFromName(entry.name);
      entries.emplace(entry.path, std::move(entry));
    }
  } else {
    std::cerr << "resource-index: no asset folder at " << assets << "; writing an empty index\n";
  }

  for (const auto& meta : metas) {
    std::string generic = fs::relative(meta, assets, ec).generic_string();
    std::string path = generic.substr(0, generic.size() - std::string(kMetaSuffix).size());
    auto found = entries.find(path);
    if (found == entries.end()) {
      std::cerr << "resource-index: " << meta.string() << ": no asset named " << path << "\n";
      return 1;
    }
    std::string error;
    if (!ApplyMeta(meta, found->second, error)) {
      std::cerr << "resource-index: " << error << "\n";
      return 1;
    }
  }

  Json index = Json::object();
  index["version"] = 1;
  index["justFilesWithId"] = justFilesWithId;
  Json files = Json::array();
  for (const auto& [path, e] : entries) {
    if (justFilesWithId && e.ids.empty()) continue;
    files.push_back({{"path", e.path}, {"dire", e.dire}, {"name", e.name}, {"tags", e.tags}, {"ids", e.ids}});
  }
  index["files"] = std::move(files);

  std::string error;
  if (!WriteAtomic(output, index.dump(1, '\t') + "\n", error)) {
    std::cerr << "resource-index: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool justFilesWithId = false;
  std::vector<std::string> positional;
  for (const auto& a : args) {
    if (a == "--just-files-with-id") justFilesWithId = true;
    else positional.push_back(a);
  }
  if (positional.size() != 2) {
    std::cerr << "usage: resource-index <asset-folder> <output-file> [--just-files-with-id]\n";
    return 2;
  }
  return Run(positional[0], positional[1], justFilesWithId);
}

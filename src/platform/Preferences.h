#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace dr {

/// The key-value preferences store: ints, floats and texts by key, kept in one small file in the
/// data directory and written whole (to a new file that then replaces the old) on every change.
class Preferences {
public:
    Preferences() = default;   // in memory only
    explicit Preferences(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    /// Writes the store; false (and the error logged) when the file cannot be written.
    bool Save();
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace dr

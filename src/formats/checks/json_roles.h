#pragma once
// The glTF checks read the JSON as a stream of events (rapidjson's iterative mode, so no
// recursion) and keep only a few fields. Which field a value is depends on where it stands:
// the containers open around it, each given a role by the handler as it opens, and the key
// it stands under. This base keeps both; a handler says what role a container opening now has
// and what to do with the values it wants.
#include <rapidjson/reader.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace veltra {

// `Handler` derives from JsonRoles<Handler, Role> and has
//   std::optional<Role> RoleOf(bool object)
// called as an object (true) or array (false) opens, before it counts as open: the role it
// has, or nullopt to end the reading there. `Role` has a value `Other`, the role of a value
// that stands in no container.
template <class Handler, class Role>
class JsonRoles : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler> {
 public:
  bool StartObject() { return Open(true); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(false); }
  bool EndArray(rapidjson::SizeType) { return Close(); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    key_.assign(text, length);
    return true;
  }
  bool Default() { return true; }

 protected:
  // The role of the innermost open container.
  Role Inside() const { return open_.empty() ? Role::Other : open_.back(); }
  // How many containers are open.
  std::size_t Depth() const { return open_.size(); }
  // The key the next value or container stands under; empty in an array.
  const std::string& KeyNow() const { return key_; }

 private:
  bool Open(bool object) {
    const std::optional<Role> role = static_cast<Handler&>(*this).RoleOf(object);
    if (!role) return false;
    open_.push_back(*role);
    key_.clear();
    return true;
  }
  bool Close() {
    if (!open_.empty()) open_.pop_back();
    key_.clear();
    return true;
  }

  std::vector<Role> open_;
  std::string key_;
};

}  // namespace veltra

#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace scrub {

class GameObject;
using ObjectId = std::uint32_t;

// A reference to an object that reads as null once the object is destroyed.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(GameObject* o);  // NOLINT: implicit on purpose, like a pointer
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return m_id == o.m_id; }
    ObjectId id() const { return m_id; }

private:
    ObjectId m_id = 0;
};

// The optional argument of an event entry or a call by name.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, ObjRef>;

}  // namespace scrub

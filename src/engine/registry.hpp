#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/object.hpp"

namespace scrub {

class ClassInfo;

// Names of an enumeration's members as scene files spell them.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int>> members;
    const std::string* nameOf(int v) const;
    const int* valueOf(std::string_view name) const;
};
// Specialise for each enumeration a scene file may set.
template <class E>
struct EnumTraits;

enum class FieldKind { Bool, Int, Float, Text, Enum, Vec3, Color, Object, Component, Picture, Clip, Events };

// A field value as parsed from a scene file, before references are bound to a copy.
struct FieldValue;
struct PathRef {
    int index = -1;  // object index inside the copy being built; -1 when absolute or a template
    std::string absolute;  // "/A/B" in the scene
    std::string templ;  // "@name": the template's own root
    std::string relative;  // as written, until the loader turns it into an index
    bool null = true;
    // For a component field: which of the object's components of the field's type ("path#n").
    std::size_t nth = 0;
};
struct EventValue {
    PathRef target;
    const ClassInfo* component = nullptr;  // named in the file, or the one target component with the method
    std::string method;
    Value arg;
    PathRef argObject;  // when the argument is an object: {"object": path}; "." is the sender
};
struct FieldValue {
    std::variant<bool, std::int32_t, float, std::string, Vec3, Color, PathRef, std::vector<FieldValue>, std::vector<EventValue>> v;
};

// Turns parsed references into live objects for the copy being built.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* resolve(const PathRef& r) const = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    bool array = false;
    const EnumInfo* enumInfo = nullptr;
    // For Component fields; a function so a class may refer to itself while it is being described.
    const ClassInfo& (*componentClassFn)() = nullptr;
    const ClassInfo* componentClass() const { return componentClassFn ? &componentClassFn() : nullptr; }
    std::function<void(Component&, const FieldValue&, const RefResolver&)> set;
    // Run on a copy built from a scene entry that leaves this field out.
    std::function<void(Component&)> whenUnset;
};

// What a method callable by name takes; a scene's event argument must fit it.
enum class ArgKind { None, Bool, Int, Float, Text, Object };
const char* argKindName(ArgKind k);

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const Value&)> call;
    ArgKind param = ArgKind::None;
};

// What a component class offers by name: its factory, scene fields and callable methods.
class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* base, std::function<std::unique_ptr<Component>()> factory)
        : m_name(std::move(name)), m_base(base), m_factory(std::move(factory)) {}
    const std::string& name() const { return m_name; }
    const ClassInfo* base() const { return m_base; }
    bool isA(const ClassInfo& other) const;
    bool abstract() const { return !m_factory; }
    std::unique_ptr<Component> create() const { return m_factory ? m_factory() : nullptr; }
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool hasUnsetHooks = false;  // some field has whenUnset (here or in a base)

private:
    std::string m_name;
    const ClassInfo* m_base;
    std::function<std::unique_ptr<Component>()> m_factory;
};

// Classes known by the names scene files use. Each source folder registers its own classes in
// one register…Classes() function; a name registered twice is an error (the first stays).
class Registry {
public:
    static bool add(const ClassInfo& c);
    static void remove(const ClassInfo& c);
    static const ClassInfo* find(std::string_view name);
    // Every registered class, by name.
    static std::vector<const ClassInfo*> all();
    // Every class with its fields (and their kinds) and the methods events may call, for scene authors.
    static std::string reference();
    // One line per refused registration; the program refuses to start while any is here.
    static std::vector<std::string>& failures();
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class E, class = void>
struct HasEnumTraits : std::false_type {};
template <class E>
struct HasEnumTraits<E, std::void_t<decltype(EnumTraits<E>::info())>> : std::true_type {};

// Describes and converts one scalar field type.
template <class F>
struct Scalar {
    static void describe(FieldInfo& fi) {
        if constexpr (std::is_same_v<F, bool>) fi.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<F, std::int32_t>) fi.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<F, float>) fi.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<F, std::string>) fi.kind = FieldKind::Text;
        else if constexpr (std::is_same_v<F, Vec3>) fi.kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<F, Color>) fi.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<F, ObjRef>) fi.kind = FieldKind::Object;
        else if constexpr (std::is_same_v<F, Picture>) fi.kind = FieldKind::Picture;
        else if constexpr (std::is_same_v<F, Clip>) fi.kind = FieldKind::Clip;
        else if constexpr (std::is_same_v<F, EventList>) fi.kind = FieldKind::Events;
        else if constexpr (IsRef<F>::value) {
            fi.kind = FieldKind::Component;
            fi.componentClassFn = &IsRef<F>::Target::staticClass;
        } else if constexpr (std::is_enum_v<F>) {
            static_assert(HasEnumTraits<F>::value, "enumeration field needs EnumTraits");
            fi.kind = FieldKind::Enum;
            fi.enumInfo = &EnumTraits<F>::info();
        } else {
            static_assert(sizeof(F) == 0, "unsupported scene field type");
        }
    }
    static F convert(const FieldValue& fv, const RefResolver& r, const FieldInfo& fi) {
        if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::int32_t> || std::is_same_v<F, float> ||
                      std::is_same_v<F, Vec3> || std::is_same_v<F, Color>) {
            (void)r, (void)fi;
            return std::get<F>(fv.v);
        } else if constexpr (std::is_same_v<F, std::string>) {
            (void)r, (void)fi;
            return std::get<std::string>(fv.v);
        } else if constexpr (std::is_same_v<F, Picture>) {
            (void)r, (void)fi;
            return Picture{std::get<std::string>(fv.v)};
        } else if constexpr (std::is_same_v<F, Clip>) {
            (void)r, (void)fi;
            return Clip{std::get<std::string>(fv.v)};
        } else if constexpr (std::is_same_v<F, ObjRef>) {
            (void)fi;
            return ObjRef(r.resolve(std::get<PathRef>(fv.v)));
        } else if constexpr (IsRef<F>::value) {
            GameObject* o = r.resolve(std::get<PathRef>(fv.v));
            using T = typename IsRef<F>::Target;
            const PathRef& ref = std::get<PathRef>(fv.v);
            return Ref<T>(o ? static_cast<T*>(o->getComponent(*fi.componentClass(), ref.nth)) : nullptr);
        } else if constexpr (std::is_same_v<F, EventList>) {
            (void)fi;
            EventList out;
            for (auto& e : std::get<std::vector<EventValue>>(fv.v)) {
                Value arg = e.arg;
                if (!e.argObject.null) arg = ObjRef(r.resolve(e.argObject));
                out.push_back({ObjRef(r.resolve(e.target)), e.method, std::move(arg), e.component});
            }
            return out;
        } else if constexpr (std::is_enum_v<F>) {
            (void)r, (void)fi;
            return static_cast<F>(std::get<std::int32_t>(fv.v));
        }
    }
};
}  // namespace detail

// The error line for a call by name that needed an object and got none.
void reportMissingObject(const Component& c, const std::string& method);

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    template <class F>
    ClassBuilder& field(const char* name, F C::*member) {
        return slot<F>(name, [member](C& c) -> F& { return c.*member; });
    }

    // A field kept in a place of the class's own choosing (a row of a per-kind list) rather than
    // in a member of its own: place(c) is where the value goes.
    template <class F, class Place>
    ClassBuilder& slot(const char* name, Place place) {
        FieldInfo fi;
        fi.name = name;
        if constexpr (detail::IsVector<F>::value && !std::is_same_v<F, EventList>) {
            using E = typename detail::IsVector<F>::Elem;
            fi.array = true;
            detail::Scalar<E>::describe(fi);
            FieldInfo copy = fi;
            fi.set = [place, copy](Component& c, const FieldValue& fv, const RefResolver& r) {
                F out;
                for (auto& e : std::get<std::vector<FieldValue>>(fv.v))
                    out.push_back(detail::Scalar<E>::convert(e, r, copy));
                place(static_cast<C&>(c)) = std::move(out);
            };
        } else {
            detail::Scalar<F>::describe(fi);
            FieldInfo copy = fi;
            fi.set = [place, copy](Component& c, const FieldValue& fv, const RefResolver& r) {
                place(static_cast<C&>(c)) = detail::Scalar<F>::convert(fv, r, copy);
            };
        }
        m_info.fields.push_back(std::move(fi));
        return *this;
    }

    // A text field that names a picture: checked at load like a Picture field.
    ClassBuilder& pictureName(const char* name, std::string C::*member) {
        field(name, member);
        m_info.fields.back().kind = FieldKind::Picture;
        return *this;
    }

    // A field whose value is applied through a setter, so loading runs its side effects.
    template <class F>
    ClassBuilder& property(const char* name, void (C::*setter)(F)) {
        using V = std::remove_cvref_t<F>;
        FieldInfo fi;
        fi.name = name;
        detail::Scalar<V>::describe(fi);
        FieldInfo copy = fi;
        fi.set = [setter, copy](Component& c, const FieldValue& fv, const RefResolver& r) {
            (static_cast<C&>(c).*setter)(detail::Scalar<V>::convert(fv, r, copy));
        };
        m_info.fields.push_back(std::move(fi));
        return *this;
    }

    // What a copy built from a scene entry without the field just added gets instead.
    ClassBuilder& whenUnset(void (*fn)(C&)) {
        m_info.fields.back().whenUnset = [fn](Component& c) { fn(static_cast<C&>(c)); };
        m_info.hasUnsetHooks = true;
        return *this;
    }

    ClassBuilder& method(const char* name, void (C::*fn)()) {
        m_info.methods.push_back({name, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }, ArgKind::None});
        return *this;
    }
    ClassBuilder& method(const char* name, void (C::*fn)(std::int32_t)) {
        m_info.methods.push_back({name,
                                  [fn](Component& c, const Value& v) {
                                      std::int32_t i = 0;
                                      if (auto* p = std::get_if<std::int32_t>(&v)) i = *p;
                                      else if (auto* f = std::get_if<float>(&v)) i = static_cast<std::int32_t>(*f);
                                      (static_cast<C&>(c).*fn)(i);
                                  },
                                  ArgKind::Int});
        return *this;
    }
    ClassBuilder& method(const char* name, void (C::*fn)(float)) {
        m_info.methods.push_back({name,
                                  [fn](Component& c, const Value& v) {
                                      float x = 0;
                                      if (auto* p = std::get_if<float>(&v)) x = *p;
                                      else if (auto* i = std::get_if<std::int32_t>(&v)) x = static_cast<float>(*i);
                                      (static_cast<C&>(c).*fn)(x);
                                  },
                                  ArgKind::Float});
        return *this;
    }
    ClassBuilder& method(const char* name, void (C::*fn)(const std::string&)) {
        m_info.methods.push_back({name,
                                  [fn](Component& c, const Value& v) {
                                      std::string s;
                                      if (auto* p = std::get_if<std::string>(&v)) s = *p;
                                      (static_cast<C&>(c).*fn)(s);
                                  },
                                  ArgKind::Text});
        return *this;
    }
    ClassBuilder& method(const char* name, void (C::*fn)(bool)) {
        m_info.methods.push_back({name,
                                  [fn](Component& c, const Value& v) {
                                      bool b = false;
                                      if (auto* p = std::get_if<bool>(&v)) b = *p;
                                      (static_cast<C&>(c).*fn)(b);
                                  },
                                  ArgKind::Bool});
        return *this;
    }
    // A handler of a scene object, such as the tapped list entry (the sender: {"object": "."}).
    // A call without a live object is reported and skipped.
    ClassBuilder& method(const char* name, void (C::*fn)(GameObject&)) {
        return objectHandler(name, [fn](C& c, GameObject& o) { (c.*fn)(o); });
    }
    // As above, for a handler that is no member function of its own (one per row of a table).
    template <class Fn>
    ClassBuilder& objectHandler(const char* name, Fn fn) {
        std::string n = name;
        m_info.methods.push_back({name,
                                  [fn, n](Component& c, const Value& v) {
                                      GameObject* o = nullptr;
                                      if (auto* p = std::get_if<ObjRef>(&v)) o = p->get();
                                      if (!o) return reportMissingObject(c, n);
                                      fn(static_cast<C&>(c), *o);
                                  },
                                  ArgKind::Object});
        return *this;
    }
    template <class Fn>
    ClassBuilder& plainHandler(const char* name, Fn fn) {
        m_info.methods.push_back({name, [fn](Component& c, const Value&) { fn(static_cast<C&>(c)); }, ArgKind::None});
        return *this;
    }
    // As above, but a missing or destroyed object arrives as null.
    ClassBuilder& method(const char* name, void (C::*fn)(GameObject*)) {
        m_info.methods.push_back({name,
                                  [fn](Component& c, const Value& v) {
                                      GameObject* o = nullptr;
                                      if (auto* p = std::get_if<ObjRef>(&v)) o = p->get();
                                      (static_cast<C&>(c).*fn)(o);
                                  },
                                  ArgKind::Object});
        return *this;
    }

private:
    ClassInfo& m_info;
};

template <class C, class Base>
ClassInfo makeClassInfo(const char* name, void (*bind)(ClassBuilder<C>&)) {
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (!std::is_abstract_v<C>) factory = [] { return std::unique_ptr<Component>(new C()); };
    ClassInfo info(name, &Base::staticClass(), std::move(factory));
    info.hasUnsetHooks = Base::staticClass().hasUnsetHooks;
    if (bind) {
        ClassBuilder<C> b(info);
        bind(b);
    }
    return info;
}

}  // namespace scrub

// In a component class body: declares its class info.
#define SCRUB_COMPONENT(Type)                                                      \
public:                                                                            \
    static const ::scrub::ClassInfo& staticClass();                                \
    const ::scrub::ClassInfo& classInfo() const override { return staticClass(); } \
                                                                                   \
private:

// In its source file: defines the class info; bind lists fields and methods (may be nullptr).
#define SCRUB_DEFINE_COMPONENT(Type, Base, bind)                                                \
    const ::scrub::ClassInfo& Type::staticClass() {                                             \
        static const ::scrub::ClassInfo info = ::scrub::makeClassInfo<Type, Base>(#Type, bind); \
        return info;                                                                            \
    }

/*
 * Looks up the descriptions of controller types: a type by name or by C++ type in the registry,
 * then its fields and operations by name. Each lookup is a linear scan that returns the first
 * match, or nullptr when there is none. The pointers lead into the containers searched, so they
 * last only as long as those elements stay put.
 */
#include "engine/controller.h"

namespace engine {

const char* FieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Object: return "object";
    case FieldKind::Image: return "image";
    case FieldKind::Text: return "text";
    case FieldKind::Button: return "button";
    case FieldKind::Outline: return "outline";
    case FieldKind::Slider: return "slider";
    case FieldKind::Audio: return "audio source";
    case FieldKind::Controller: return "controller";
    case FieldKind::Sprite: return "sprite";
    case FieldKind::Clip: return "sound clip";
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::Bool: return "boolean";
    // Same word as for FieldKind::Text, so the name cannot be mapped back to one kind.
    case FieldKind::String: return "text";
    case FieldKind::IntList: return "list of whole numbers";
    case FieldKind::Events: return "list of scene calls";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

const FieldInfo* TypeInfo::Field(std::string_view n) const
{
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::Op(std::string_view n) const
{
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const TypeInfo* Registry::Find(std::string_view name) const
{
    for (const TypeInfo& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const
{
    for (const TypeInfo& t : types_)
        if (t.type == type) return &t;
    return nullptr;
}

}  // namespace engine

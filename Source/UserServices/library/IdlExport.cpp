/*
 * Writes a type library out as IDL text. ExportIdl prints the library header, the imports and the
 * forward declarations, then the full text of the entries in their stored order. An entry's text
 * is built from the inside out: type names go into parameters, parameters into functions, and
 * functions into the entry's block. The helpers share no state and return strings with their own
 * indentation and line ends, so a change of layout in one shows up directly in the result.
 */
#include "library/IdlExport.h"

#include <cstdio>
#include <sstream>

#include "library/registry/GuidText.h"

namespace morvane::typeinfo {

namespace {

// The braces of the registry form are not part of IDL's uuid().
std::string Uuid(const MvGuid& guid) {
    const std::string braced = registry::GuidText(guid);
    // Drops the first and last character: a braced text of 38 characters leaves the 36 of the
    // identifier.
    return braced.substr(1, braced.size() - 2);
}

std::string Hex(std::int32_t memberId) {
    char text[16];
    // The X conversion takes an unsigned value. 1 gives 0x00000001, and a negative identifier such
    // as -4 gives 0xFFFFFFFC. Ten characters and the terminator fit the buffer.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<std::uint32_t>(memberId));
    return text;
}

std::string TypeName(const TypeRef& type) {
    switch (type.type) {
        case VarType::Void:
            return "void";
        case VarType::HResult:
            return "HRESULT";
        case VarType::Bool:
            return "VARIANT_BOOL";
        case VarType::Long:
            return "long";
        case VarType::String:
            return "BSTR";
        case VarType::Object:
            // The star belongs to the type name here, so an [in, out] object comes out as
            // IDispatch**.
            return "IDispatch*";
        case VarType::UserDefined:
            return std::string(type.userType);
    }
    return {};
}

std::string ParamText(const Param& param) {
    // Directions that hand a value back add a star to the type: a long is "long" going in and
    // "long*" as [out, retval].
    switch (param.direction) {
        case Direction::In:
            return "[in] " + TypeName(param.type) + " " + std::string(param.name);
        case Direction::InOut:
            return "[in, out] " + TypeName(param.type) + "* " + std::string(param.name);
        case Direction::OutRetval:
            return "[out, retval] " + TypeName(param.type) + "* " + std::string(param.name);
    }
    return {};
}

std::string FunctionText(const Function& function) {
    std::string attributes = "[id(" + Hex(function.memberId) + ")";
    // A get and a put share name and identifier, so this attribute is what tells them apart in the
    // text; a method gets neither. A get with identifier 0x68030002 starts "[id(0x68030002),
    // propget]".
    if (function.kind == FunctionKind::PropertyGet) {
        attributes += ", propget";
    } else if (function.kind == FunctionKind::PropertyPut) {
        attributes += ", propput";
    }
    attributes += "]";
    std::string text = "        " + attributes + "\n        " + TypeName(function.returns) + " " +
                       std::string(function.name) + "(";
    for (std::size_t i = 0; i < function.params.size(); ++i) {
        text += (i == 0 ? "" : ", ") + ParamText(function.params[i]);
    }
    return text + ");\n";
}

std::string EntryAttributes(const TypeLibrary& library, const TypeEntry& entry) {
    std::string text = "    [\n      uuid(" + Uuid(entry.guid) + "),\n      version(" +
                       std::to_string(library.majorVersion) + "." +
                       std::to_string(library.minorVersion) + "),\n      helpstring(\"" +
                       std::string(entry.helpString) + "\")";
    const TypeFlags& flags = entry.flags;
    // The optional attributes bring their own leading comma, so whichever flags are set, no comma
    // is left before the closing bracket.
    if (flags.hidden) {
        text += ",\n      hidden";
    }
    if (flags.dual) {
        text += ",\n      dual";
    }
    if (flags.nonExtensible) {
        text += ",\n      nonextensible";
    }
    if (flags.oleAutomation) {
        text += ",\n      oleautomation";
    }
    if (flags.control) {
        text += ",\n      control";
    }
    // Checked for classes alone, so an interface without canCreate is not marked.
    if (!flags.canCreate && entry.kind == EntryKind::CoClass) {
        text += ",\n      noncreatable";
    }
    return text + "\n    ]\n";
}

std::string EntryText(const TypeLibrary& library, const TypeEntry& entry) {
    std::string text;
    switch (entry.kind) {
        case EntryKind::DualInterface:
            text = EntryAttributes(library, entry) + "    interface " + std::string(entry.name) +
                   " : IDispatch {\n";
            for (const Function& function : entry.functions) {
                text += FunctionText(function);
            }
            return text + "    };\n";
        case EntryKind::DispInterface:
            text = EntryAttributes(library, entry) + "    dispinterface " +
                   std::string(entry.name) + " {\n        properties:\n        methods:\n";
            for (const Function& function : entry.functions) {
                text += FunctionText(function);
            }
            return text + "    };\n";
        case EntryKind::CoClass:
            text =
                EntryAttributes(library, entry) + "    coclass " + std::string(entry.name) + " {\n";
            for (const Implemented& implemented : entry.implemented) {
                // The class stores just the name of what it implements; the entry is looked up
                // because its kind decides between "dispinterface" and "interface".
                const TypeEntry& target = library.Entry(implemented.name);
                std::string roles;
                if (implemented.isDefault) {
                    roles = implemented.isSource ? "[default, source] " : "[default] ";
                } else if (implemented.isSource) {
                    roles = "[source] ";
                }
                text +=
                    "        " + roles +
                    (target.kind == EntryKind::DispInterface ? "dispinterface " : "interface ") +
                    std::string(implemented.name) + ";\n";
            }
            return text + "    };\n";
        case EntryKind::Enumeration:
            // The attributes begin with four spaces. Cutting three leaves one, so the line reads
            // "typedef [" instead of having a wide gap in the middle.
            text = "    typedef" + EntryAttributes(library, entry).substr(3) + "    enum {\n";
            for (std::size_t i = 0; i < entry.values.size(); ++i) {
                text += "        " + std::string(entry.values[i].name) + " = " +
                        std::to_string(entry.values[i].value) +
                        (i + 1 < entry.values.size() ? ",\n" : "\n");
            }
            return text + "    } " + std::string(entry.name) + ";\n";
    }
    return text;
}

}  // namespace

std::string ExportIdl(const TypeLibrary& library) {
    std::ostringstream out;
    char locale[16];
    // Padded to four hexadecimal digits, so a locale of 9 would read 0x0009.
    std::snprintf(locale, sizeof locale, "0x%04X", library.locale);
    out << "// The type library of " << library.name << ".\n"
        << "[\n  uuid(" << Uuid(library.guid) << "),\n  version(" << library.majorVersion << "."
        << library.minorVersion << "),\n  lcid(" << locale << "),\n  helpstring(\""
        << library.helpString << "\")\n]\nlibrary " << library.name << "\n{\n";
    for (std::string_view import : library.imports) {
        out << "    importlib(\"" << import << "\");\n";
    }
    out << "\n";
    // Forward declarations: a class names interfaces that come after it.
    for (const TypeEntry& entry : library.entries) {
        // Classes and enumerations pass through this loop without output.
        if (entry.kind == EntryKind::DualInterface) {
            out << "    interface " << entry.name << ";\n";
        } else if (entry.kind == EntryKind::DispInterface) {
            out << "    dispinterface " << entry.name << ";\n";
        }
    }
    for (const TypeEntry& entry : library.entries) {
        out << "\n" << EntryText(library, entry);
    }
    out << "};\n";
    return out.str();
}

}  // namespace morvane::typeinfo

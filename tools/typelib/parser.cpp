/*
 * Builds a TypeLibData from the token stream by recursive descent, with one token of lookahead and
 * no backtracking. parse() reads the library's attributes and body, and each dispinterface or
 * coclass in the body is completed in a local TypeLibType before add_type() appends it. Two lists
 * span the whole library: guids_ holds the uuids seen so far, to refuse a repeat, and impls_ holds
 * the interface names listed by coclasses, which resolve_impls() turns into type indexes at the
 * end. Neither list is cleared, so a Parser serves for one parse(). Any error throws TypelibError,
 * and no partial library is returned.
 */
#include "tools/typelib/parser.h"

#include "platform/com/typelib_file.h"
#include "tools/typelib/typelib_error.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tlb {

namespace {

// Names of types, members and parameters are compared without regard to case, so Value and VALUE
// clash. Attribute names are not compared here but exactly, in find() and check_allowed().
bool same_name(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string guid_text(const GUID& guid) {
    // Room for 36 characters of uuid, two braces and the terminating NUL.
    char text[39];
    GuidToString(guid, text);
    return text;
}

} // namespace

Token Parser::next() {
    if (has_peeked_) {
        has_peeked_ = false;
        // Moving the token out is fine because has_peeked_ is already false, so peek() refills
        // peeked_ before anyone reads it again.
        return std::move(peeked_);
    }
    return in_.next();
}

// The reference is to peeked_ itself and holds only until the next call of next(), which moves the
// token out. Callers that need the location later copy it first.
const Token& Parser::peek() {
    if (!has_peeked_) {
        peeked_ = in_.next();
        has_peeked_ = true;
    }
    return peeked_;
}

Token Parser::expect_punct(char c, const char* context) {
    Token token = next();
    if (!token.is_punct(c))
        throw TypelibError(token.where, std::string("expected '") + c + "' " + context +
                                            ", found " + describe(token));
    return token;
}

Token Parser::expect_word(const char* word) {
    Token token = next();
    if (!token.is_word(word))
        throw TypelibError(token.where,
                           std::string("expected '") + word + "', found " + describe(token));
    return token;
}

// Any identifier will do, as no word is reserved: a method may be called methods or long. The
// length limit is checked here, so it covers every name that goes into the library.
std::string Parser::expect_identifier(const char* context) {
    Token token = next();
    if (token.kind != TokenKind::Identifier)
        throw TypelibError(token.where,
                           std::string("expected ") + context + ", found " + describe(token));
    if (token.text.size() > TYPELIB_MAX_STRING)
        throw TypelibError(token.where, "name longer than " + std::to_string(TYPELIB_MAX_STRING) +
                                            " characters");
    return token.text;
}

// Reads an optional [name, name(arguments), ...] list; without a '[' nothing is consumed and the
// list is empty. Arguments are kept as raw tokens, to be interpreted by uuid_of(), text_of() or
// number_of() once the attribute's meaning is known. An empty [] and a trailing comma are both
// errors, since a name must follow '[' and each ','.
Parser::Attributes Parser::parse_attributes() {
    Attributes attributes;
    if (!peek().is_punct('['))
        return attributes;
    next();
    while (true) {
        Token name = next();
        if (name.kind != TokenKind::Identifier)
            throw TypelibError(name.where, "expected an attribute, found " + describe(name));
        // With repeats refused here, the first match that find() returns is also the only one.
        if (find(attributes, name.text.c_str()) != nullptr)
            throw TypelibError(name.where, "attribute " + name.text + " given twice");
        Attribute attribute{name.text, {}, name.where};
        if (peek().is_punct('(')) {
            next();
            // Counts the parentheses opened inside the arguments, so that only the outer ')' ends
            // them. For id((5)) the stored tokens are '(', 5 and ')'; the inner ')' arrives at
            // depth 1 and is kept, the next one at depth 0 ends the loop.
            int depth = 0;
            while (true) {
                Token token = next();
                // The end of the input must be caught here, as any other token would simply be
                // stored and the loop would go on.
                if (token.kind == TokenKind::End)
                    throw TypelibError(name.where, "attribute " + name.text + " without ')'");
                if (token.is_punct(')') && depth == 0)
                    break;
                if (token.is_punct('('))
                    ++depth;
                if (token.is_punct(')'))
                    --depth;
                attribute.arguments.push_back(std::move(token));
            }
        }
        attributes.push_back(std::move(attribute));
        Token separator = next();
        if (separator.is_punct(']'))
            return attributes;
        if (!separator.is_punct(','))
            throw TypelibError(separator.where, "expected ',' or ']' after an attribute, found " +
                                                    describe(separator));
    }
}

// Each construct calls this with its own list of names. Without the call a misspelt or misplaced
// attribute would be dropped silently, because the rest of the parser only looks up the names it
// knows.
void Parser::check_allowed(const Attributes& attributes, std::initializer_list<const char*> allowed,
                           const char* what) {
    for (const Attribute& attribute : attributes) {
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const char* name) { return attribute.name == name; });
        if (!known)
            throw TypelibError(attribute.where,
                               "attribute " + attribute.name + " is not allowed on " + what);
    }
}

// Returns a pointer into the given list, valid as long as that list is neither changed nor
// destroyed, or null when the attribute is absent.
const Parser::Attribute* Parser::find(const Attributes& attributes, const char* name) const {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

// Makes the uuid attribute compulsory and records its value in guids_ under the description in
// what, so that a later clash can name the first user. Call it once per library or type: a second
// call for the same one would report the uuid as a duplicate of itself.
GUID Parser::uuid_of(const Attributes& attributes, const SourceLocation& where, const char* what) {
    const Attribute* uuid = find(attributes, "uuid");
    if (uuid == nullptr)
        throw TypelibError(where, std::string(what) + " needs a uuid(...) attribute");
    GUID guid{};
    // The value may be written bare, which the lexer delivers as one Guid token, or in quotes. The
    // size is tested first, so arguments[0] is not touched when the list is empty.
    const bool single =
        uuid->arguments.size() == 1 && (uuid->arguments[0].kind == TokenKind::Guid ||
                                        uuid->arguments[0].kind == TokenKind::String);
    if (!single || !GuidFromString(uuid->arguments[0].text.c_str(), &guid))
        throw TypelibError(uuid->where, "malformed uuid; expected "
                                        "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
    for (const auto& [used, by] : guids_) {
        if (used == guid)
            throw TypelibError(uuid->where,
                               "uuid " + guid_text(guid) + " is already used by " + by);
    }
    guids_.emplace_back(guid, what);
    return guid;
}

std::string Parser::text_of(const Attribute& attribute) {
    if (attribute.arguments.size() != 1 || attribute.arguments[0].kind != TokenKind::String)
        throw TypelibError(attribute.where, attribute.name + " needs one string");
    const std::string& text = attribute.arguments[0].text;
    if (text.size() > TYPELIB_MAX_STRING)
        throw TypelibError(attribute.where, attribute.name + " longer than " +
                                                std::to_string(TYPELIB_MAX_STRING) + " bytes");
    return text;
}

// Reads one number with any signs and parentheses before it, moving pos past what it used. There
// are no binary operators. For -(5) the '-' calls itself on '(', which calls itself on 5 and then
// takes the ')', giving -5 with pos at 4. The location at serves for errors where the tokens have
// run out.
int64_t Parser::expression(const std::vector<Token>& tokens, size_t& pos,
                           const SourceLocation& at) {
    if (pos >= tokens.size())
        throw TypelibError(at, "expected a number");
    const Token& token = tokens[pos++];
    if (token.is_punct('-'))
        return -expression(tokens, pos, at);
    if (token.is_punct('+'))
        return expression(tokens, pos, at);
    if (token.is_punct('(')) {
        const int64_t value = expression(tokens, pos, at);
        if (pos >= tokens.size() || !tokens[pos].is_punct(')'))
            throw TypelibError(at, "expected ')' in a number");
        ++pos;
        return value;
    }
    if (token.kind == TokenKind::Number)
        return token.number;
    if (token.kind == TokenKind::Identifier)
        throw TypelibError(token.where, "unknown identifier " + token.text);
    throw TypelibError(token.where, "expected a number, found " + describe(token));
}

int64_t Parser::number_of(const Attribute& attribute) {
    size_t pos = 0;
    const int64_t value = expression(attribute.arguments, pos, attribute.where);
    // Leftover tokens are refused, so id(1+2) fails: expression() stops after the 1 with pos at 1
    // of 3.
    if (pos != attribute.arguments.size())
        throw TypelibError(attribute.where, attribute.name + " needs one number");
    return value;
}

TypeLibData Parser::parse() {
    TypeLibData lib{};
    // Copied before the attributes are consumed, so a missing uuid is reported where the library's
    // declaration begins.
    const SourceLocation start = peek().where;
    const Attributes attributes = parse_attributes();
    const Token keyword = next();
    if (!keyword.is_word("library"))
        throw TypelibError(keyword.where, "expected a library, found " + describe(keyword));
    check_allowed(
        attributes,
        {"uuid", "version", "lcid", "helpstring", "helpfile", "control", "hidden", "restricted"},
        "a library");
    lib.name = expect_identifier("the library's name");
    lib.guid = uuid_of(attributes, start, ("the library " + lib.name).c_str());
    if (const Attribute* version = find(attributes, "version")) {
        const auto& args = version->arguments;
        // The lexer splits 1.10 into the number 1, a '.' and the number 10, so the minor version
        // is 10 and not a decimal fraction. A lone version(3) means 3.0. Since shaped is tested
        // first below, args[0] and args[2] are read only when they exist.
        const bool shaped = (args.size() == 1 || (args.size() == 3 && args[1].is_punct('.') &&
                                                  args[2].kind == TokenKind::Number)) &&
                            args[0].kind == TokenKind::Number;
        if (!shaped || args[0].number > 0xFFFF || (args.size() == 3 && args[2].number > 0xFFFF))
            throw TypelibError(version->where, "version needs MAJOR.MINOR, each at most 65535");
        lib.majorVersion = static_cast<WORD>(args[0].number);
        lib.minorVersion = args.size() == 3 ? static_cast<WORD>(args[2].number) : 0;
    }
    if (const Attribute* lcid = find(attributes, "lcid")) {
        const int64_t value = number_of(*lcid);
        // The lexer already limits a literal to 32 bits, but a minus sign in the attribute can
        // still make the value negative.
        if (value < 0 || value > 0xFFFFFFFFLL)
            throw TypelibError(lcid->where, "lcid out of range");
        lib.lcid = static_cast<LCID>(value);
    }
    if (const Attribute* help = find(attributes, "helpstring"))
        lib.helpString = text_of(*help);
    if (const Attribute* file = find(attributes, "helpfile"))
        lib.helpFile = text_of(*file);
    if (find(attributes, "control") != nullptr)
        lib.flags |= LIBFLAG_FCONTROL;
    if (find(attributes, "hidden") != nullptr)
        lib.flags |= LIBFLAG_FHIDDEN;
    if (find(attributes, "restricted") != nullptr)
        lib.flags |= LIBFLAG_FRESTRICTED;

    expect_punct('{', "to open the library");
    parse_library_body(lib);
    if (peek().is_punct(';'))
        next();
    const Token end = next();
    if (end.kind != TokenKind::End)
        throw TypelibError(end.where, "only one library per source; found " + describe(end));
    // Has to come last: the type indexes are settled only when the whole body has been read.
    resolve_impls(lib);
    return lib;
}

void Parser::parse_library_body(TypeLibData& lib) {
    while (true) {
        if (peek().is_punct('}')) {
            next();
            return;
        }
        // The statement is checked for form and then dropped; nothing of it reaches lib. It is
        // tested before the attributes are read, so importlib cannot carry any.
        if (peek().is_word("importlib")) {
            next();
            expect_punct('(', "after importlib");
            const Token file = next();
            if (file.kind != TokenKind::String)
                throw TypelibError(file.where, "importlib needs a file name in quotes");
            expect_punct(')', "after the imported library");
            expect_punct(';', "after importlib(...)");
            continue;
        }
        const SourceLocation where = peek().where;
        const Attributes attributes = parse_attributes();
        const Token keyword = next();
        if (keyword.is_word("dispinterface")) {
            parse_dispinterface(lib, attributes);
        } else if (keyword.is_word("coclass")) {
            parse_coclass(lib, attributes);
        } else if (keyword.kind == TokenKind::End) {
            throw TypelibError(where, "library without its closing '}'");
        } else {
            throw TypelibError(keyword.where,
                               "expected importlib, dispinterface or coclass, found " +
                                   describe(keyword));
        }
    }
}

// Names are unique across both kinds, so a coclass cannot share its name with a dispinterface,
// even in different case. A type is added only when it has been read completely.
void Parser::add_type(TypeLibData& lib, TypeLibType&& type, const SourceLocation& where) {
    for (const TypeLibType& other : lib.types) {
        if (same_name(other.name, type.name))
            throw TypelibError(where, type.name + " is already defined");
    }
    // Tested before the append, so exactly TYPELIB_MAX_TYPES types are still accepted.
    if (lib.types.size() >= TYPELIB_MAX_TYPES)
        throw TypelibError(where, "more than " + std::to_string(TYPELIB_MAX_TYPES) + " types");
    lib.types.push_back(std::move(type));
}

// Called with the attributes and the keyword already read. Both headings are required and in this
// order, even when a section is empty: the shortest body is { properties: methods: }.
void Parser::parse_dispinterface(TypeLibData& lib, const Attributes& attributes) {
    check_allowed(attributes, {"uuid", "helpstring", "hidden"}, "a dispinterface");
    const SourceLocation where = peek().where;
    TypeLibType type{};
    type.kind = TKIND_DISPATCH;
    type.name = expect_identifier("the dispinterface's name");
    type.guid = uuid_of(attributes, where, ("the dispinterface " + type.name).c_str());
    type.flags = TYPEFLAG_FDISPATCHABLE;
    if (find(attributes, "hidden") != nullptr)
        type.flags |= TYPEFLAG_FHIDDEN;
    if (const Attribute* help = find(attributes, "helpstring"))
        type.helpString = text_of(*help);

    expect_punct('{', "to open the dispinterface");
    expect_word("properties");
    expect_punct(':', "after properties");
    // Each member needs an id attribute and so starts with '['; any other token ends the section.
    // The partly filled type is passed along so that parse_member() can compare the new member
    // with those already stored.
    while (peek().is_punct('['))
        type.properties.push_back(parse_member(false, type));
    expect_word("methods");
    expect_punct(':', "after methods");
    while (peek().is_punct('['))
        type.methods.push_back(parse_member(true, type));
    expect_punct('}', "to close the dispinterface (each member starts with its [id(...)])");
    if (peek().is_punct(';'))
        next();
    // The limit holds for properties and methods separately, not for their sum.
    if (type.properties.size() > TYPELIB_MAX_MEMBERS || type.methods.size() > TYPELIB_MAX_MEMBERS)
        throw TypelibError(where, type.name + " has more than " +
                                      std::to_string(TYPELIB_MAX_MEMBERS) + " members of a kind");
    add_type(lib, std::move(type), where);
}

// Maps the type words accepted here to their VARTYPE. Only a method's result may be void, so
// properties and parameters pass false for result.
VARTYPE Parser::parse_type(bool result) {
    const Token token = next();
    if (token.is_word("BSTR"))
        return VT_BSTR;
    if (token.is_word("long"))
        return VT_I4;
    if (token.is_word("void")) {
        if (!result)
            throw TypelibError(token.where, "void is only allowed as a method's result");
        return VT_VOID;
    }
    throw TypelibError(token.where,
                       "unknown type " + describe(token) + "; expected BSTR, long or void");
}

// Reads one property or method up to and including its ';'. The member is returned and not stored,
// so the checks against type see only the members before it. Errors about the id point at the
// attribute, the others mostly at the member's start.
TypeLibMember Parser::parse_member(bool method, TypeLibType& type) {
    const SourceLocation where = peek().where;
    const Attributes attributes = parse_attributes();
    check_allowed(attributes, {"id", "helpstring", "hidden"}, method ? "a method" : "a property");
    TypeLibMember member{};
    member.vt = parse_type(method);
    member.name = expect_identifier(method ? "the method's name" : "the property's name");
    const Attribute* id = find(attributes, "id");
    if (id == nullptr)
        throw TypelibError(where, member.name + " needs an id(...) attribute");
    const int64_t memid = number_of(*id);
    // The range is that of a signed 32-bit value, so a negative id must be written with a minus
    // sign: -5 passes, while 0xFFFFFFFB is 4294967291 and is refused.
    if (memid < std::numeric_limits<int32_t>::min() || memid > std::numeric_limits<int32_t>::max())
        throw TypelibError(id->where, "id of " + member.name + " out of range");
    if (memid == MEMBERID_NIL)
        throw TypelibError(id->where,
                           "id -1 stands for no member; " + member.name + " needs another");
    member.memid = static_cast<MEMBERID>(memid);
    if (const Attribute* help = find(attributes, "helpstring"))
        member.helpString = text_of(*help);
    if (find(attributes, "hidden") != nullptr)
        member.flags = method ? FUNCFLAG_FHIDDEN : VARFLAG_FHIDDEN;

    // Properties and methods share one set of ids and one set of names, so a method cannot reuse
    // the id or the name of a property.
    for (const auto* list : {&type.properties, &type.methods}) {
        for (const TypeLibMember& other : *list) {
            if (other.memid == member.memid)
                throw TypelibError(id->where, "id " + std::to_string(memid) +
                                                  " is already used by " + other.name);
            if (same_name(other.name, member.name))
                throw TypelibError(where, member.name + " is already a member of " + type.name);
        }
    }

    if (method) {
        expect_punct('(', "to open the parameters");
        // Both (void) and () mean no parameters. After void only ')' may follow, so void never
        // gets as far as being a parameter's type.
        if (peek().is_word("void")) {
            next();
            expect_punct(')', "after (void");
        } else if (peek().is_punct(')')) {
            next();
        } else {
            while (true) {
                // The attributes are optional. A parameter without them keeps flags at 0, and one
                // with both in and out gets both bits.
                const Attributes param_attributes = parse_attributes();
                check_allowed(param_attributes, {"in", "out"}, "a parameter");
                TypeLibParam param{};
                param.vt = parse_type(false);
                const SourceLocation at = peek().where;
                param.name = expect_identifier("the parameter's name");
                if (find(param_attributes, "in") != nullptr)
                    param.flags |= PARAMFLAG_FIN;
                if (find(param_attributes, "out") != nullptr)
                    param.flags |= PARAMFLAG_FOUT;
                for (const TypeLibParam& other : member.params) {
                    if (same_name(other.name, param.name))
                        throw TypelibError(at, "parameter " + param.name + " given twice");
                }
                member.params.push_back(std::move(param));
                // Tested after the append, so a method with exactly TYPELIB_MAX_PARAMS parameters
                // still passes.
                if (member.params.size() > TYPELIB_MAX_PARAMS)
                    throw TypelibError(at, "more than " + std::to_string(TYPELIB_MAX_PARAMS) +
                                               " parameters");
                const Token separator = next();
                if (separator.is_punct(')'))
                    break;
                if (!separator.is_punct(','))
                    throw TypelibError(separator.where, "expected ',' or ')' in the parameters, "
                                                        "found " +
                                                            describe(separator));
            }
        }
    }
    expect_punct(';', method ? "after the method" : "after the property");
    return member;
}

// Reads a class and the dispinterfaces it lists. For each one it adds an entry to type.implTypes,
// whose typeIndex is still open, and a matching entry to impls_ with the name. The two must be
// added together and in the same order, because resolve_impls() pairs them by counting.
void Parser::parse_coclass(TypeLibData& lib, const Attributes& attributes) {
    check_allowed(attributes, {"uuid", "helpstring", "control", "hidden", "noncreatable"},
                  "a coclass");
    const SourceLocation where = peek().where;
    TypeLibType type{};
    type.kind = TKIND_COCLASS;
    type.name = expect_identifier("the coclass's name");
    type.guid = uuid_of(attributes, where, ("the coclass " + type.name).c_str());
    // A class can be created unless it says otherwise, so this flag is set by the absence of an
    // attribute, unlike the two below.
    if (find(attributes, "noncreatable") == nullptr)
        type.flags |= TYPEFLAG_FCANCREATE;
    if (find(attributes, "control") != nullptr)
        type.flags |= TYPEFLAG_FCONTROL;
    if (find(attributes, "hidden") != nullptr)
        type.flags |= TYPEFLAG_FHIDDEN;
    if (const Attribute* help = find(attributes, "helpstring"))
        type.helpString = text_of(*help);

    // The place the class will take in lib.types. It stays right because nothing is appended
    // between here and add_type() at the end.
    const size_t index = lib.types.size();
    expect_punct('{', "to open the coclass");
    // Indexed by the bool source: [0] for the interfaces the class implements, [1] for its source
    // interfaces. One default of each sort is allowed, so [default] and [default, source] can
    // stand side by side, but a second [default] is an error.
    bool has_default[2] = {false, false};
    while (!peek().is_punct('}')) {
        const SourceLocation at = peek().where;
        const Attributes item = parse_attributes();
        check_allowed(item, {"default", "source"}, "an interface of a coclass");
        const Token keyword = next();
        if (keyword.is_word("interface"))
            throw TypelibError(keyword.where, "only dispinterfaces can be listed in a coclass");
        if (!keyword.is_word("dispinterface"))
            throw TypelibError(keyword.where,
                               "expected dispinterface or '}', found " + describe(keyword));
        const std::string name = expect_identifier("the interface's name");
        expect_punct(';', "after the interface");
        TypeLibImplType impl{};
        const bool source = find(item, "source") != nullptr;
        if (source)
            impl.flags |= IMPLTYPEFLAG_FSOURCE;
        if (find(item, "default") != nullptr) {
            if (has_default[source])
                throw TypelibError(at, std::string("a second default ") +
                                           (source ? "source " : "") + "interface");
            has_default[source] = true;
            impl.flags |= IMPLTYPEFLAG_FDEFAULT;
        }
        // Only entries of this class count, so two classes may list the same interface. Within one
        // class a name may appear once, whether as source or not.
        for (const PendingImpl& pending : impls_) {
            if (pending.type == index && same_name(pending.name, name))
                throw TypelibError(at, name + " is listed twice");
        }
        impls_.push_back({index, name, at});
        type.implTypes.push_back(impl);
        if (type.implTypes.size() > TYPELIB_MAX_MEMBERS)
            throw TypelibError(at,
                               "more than " + std::to_string(TYPELIB_MAX_MEMBERS) + " interfaces");
    }
    next();
    if (peek().is_punct(';'))
        next();
    add_type(lib, std::move(type), where);
}

// A class may name an interface defined after it, so the names are matched once the whole
// library is read.
void Parser::resolve_impls(TypeLibData& lib) {
    // One counter per type, giving the implTypes entry to be filled next.
    std::vector<size_t> next_slot(lib.types.size(), 0);
    for (const PendingImpl& pending : impls_) {
        const auto found =
            std::find_if(lib.types.begin(), lib.types.end(), [&](const TypeLibType& type) {
                // Coclasses are passed over, so a class that lists another class's name gets the
                // unknown dispinterface error.
                return type.kind == TKIND_DISPATCH && same_name(type.name, pending.name);
            });
        if (found == lib.types.end())
            throw TypelibError(pending.where, "unknown dispinterface " + pending.name);
        TypeLibType& owner = lib.types[pending.type];
        // With IFoo at 0, IBar at 1 and a class at 2 that lists IBar and then IFoo, the first
        // pending entry sets implTypes[0].typeIndex to 1 and the second sets
        // implTypes[1].typeIndex to 0.
        owner.implTypes[next_slot[pending.type]++].typeIndex =
            static_cast<UINT>(found - lib.types.begin());
    }
}

} // namespace tlb

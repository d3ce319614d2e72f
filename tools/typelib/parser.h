// Reads a library's description from the preprocessed tokens:
//
//   [uuid(...), version(1.0), lcid(0x0409), helpstring("..."), helpfile("..."), control]
//   library Name {
//       importlib("stdole2.tlb");
//       [uuid(...), helpstring("..."), hidden]
//       dispinterface _DName {
//           properties:
//               [id(1)] BSTR strText;
//           methods:
//               [id(DISPID_ABOUTBOX)] void AboutBox();
//               [id(2), helpstring("...")] long Add([in] long a, BSTR b);
//       };
//       [uuid(...), helpstring("..."), control]
//       coclass Name {
//           [default] dispinterface _DName;
//           [default, source] dispinterface _DNameEvents;
//       };
//   };
//
// Member types are BSTR, long and (for a method's result) void. A uuid is written bare or as a
// string. The imported libraries are read as names only: the interfaces described here are all
// dispatch interfaces, which need nothing from them.
#pragma once

#include "platform/com/typelib_model.h"
#include "tools/typelib/preprocessor.h"

namespace tlb {

class Parser {
public:
    explicit Parser(Preprocessor& in) : in_(in) {}

    // The library; throws TypelibError at the first mistake, with its file and line.
    TypeLibData parse();

private:
    struct Attribute {
        std::string name;
        std::vector<Token> arguments;
        SourceLocation where;
    };
    using Attributes = std::vector<Attribute>;
    struct PendingImpl {
        size_t type;
        std::string name;
        SourceLocation where;
    };

    Token next();
    const Token& peek();
    Token expect_punct(char c, const char* context);
    Token expect_word(const char* context);
    std::string expect_identifier(const char* context);

    Attributes parse_attributes();
    void check_allowed(const Attributes& attributes, std::initializer_list<const char*> allowed,
                       const char* what);
    const Attribute* find(const Attributes& attributes, const char* name) const;
    GUID uuid_of(const Attributes& attributes, const SourceLocation& where, const char* what);
    std::string text_of(const Attribute& attribute);
    int64_t number_of(const Attribute& attribute);
    int64_t expression(const std::vector<Token>& tokens, size_t& pos, const SourceLocation& at);

    void parse_library_body(TypeLibData& lib);
    void parse_dispinterface(TypeLibData& lib, const Attributes& attributes);
    void parse_coclass(TypeLibData& lib, const Attributes& attributes);
    TypeLibMember parse_member(bool method, TypeLibType& type);
    VARTYPE parse_type(bool result);
    void add_type(TypeLibData& lib, TypeLibType&& type, const SourceLocation& where);
    void resolve_impls(TypeLibData& lib);

    Preprocessor& in_;
    Token peeked_;
    bool has_peeked_ = false;
    std::vector<PendingImpl> impls_;
    std::vector<std::pair<GUID, std::string>> guids_;
};

} // namespace tlb

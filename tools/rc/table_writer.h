// Writes a compiled script as one C++ source: the module's ResourceTable, registered when the
// module is loaded, and the module's function that returns its instance handle.
#pragma once

#include "tools/rc/resource_script.h"

#include <ostream>
#include <string>

namespace rc {

struct TableOptions {
    std::string module_name;   // "NALVWEB.OCX"
    std::string function_name; // a C++ identifier, unique to the module
    std::string script_name;   // for the note at the top of the file
};

class TableWriter {
public:
    TableWriter(const ResourceScript& script, TableOptions options)
        : script_(script), options_(std::move(options)) {}

    void write(std::ostream& out) const;

private:
    void write_strings(std::ostream& out) const;
    void write_files(std::ostream& out) const;
    void write_dialogs(std::ostream& out) const;
    void write_versions(std::ostream& out) const;
    void write_entries(std::ostream& out) const;
    void write_registration(std::ostream& out) const;

    const ResourceScript& script_;
    TableOptions options_;
};

} // namespace rc

/*
 * Prepares the folder that the child programs run in, registers both modules by running the
 * program itself, and builds the HTML page that embeds the control.
 */
#include "tests/reliability/child_program.h"

#include "control/nalvweb_ids.h"
#include "tests/support/read_file.h"

#include <stdexcept>

namespace reltest {

ProgramFolder::ProgramFolder() {
    if (!Make("nalv-rel"))
        throw std::runtime_error("cannot make a temporary folder");
}

std::vector<ChildResult> ProgramFolder::RegisterModules() {
    // Braced lists are evaluated left to right, so the control module is registered first and its
    // result comes first.
    return {Nalvweb({"register", NALVWEB_OCX_PATH}), Nalvweb({"register", VIEWER_OCX_PATH})};
}

std::string ProgramFolder::ViewerLog() const {
    return nalvtest::ReadFile(File("viewer.log"));
}

// The values go into the attributes as they are, so they must not contain double quotes.
std::string ControlPage(const std::string& ipAddr, int port, const std::string& user,
                        const std::string& password) {
    auto param = [](const std::string& name, const std::string& value) {
        return "<param name=\"" + name + "\" value=\"" + value + "\">\n";
    };
    return std::string("<html><body>\n<object classid=\"clsid:") + NALVWEB_CLSID_TEXT +
           "\" width=\"929\" height=\"576\">\n" + param("strIpAddr", ipAddr) +
           param("iHttpPort", std::to_string(port)) + param("strIpAddrProxy", "") +
           param("iHttpPortProxy", "0") + param("strUserID", user) + param("strUserPWD", password) +
           param("iSvrID", "0") + "</object>\n</body></html>\n";
}

} // namespace reltest

// The seven connection settings of a control as one record. The control keeps one under its
// settings lock and hands the command worker a whole copy, so that one event never mixes the
// settings from before a page's change with those from after it.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kDefaultHttpPort = 80;
constexpr int32_t kDefaultHttpPortProxy = 8080;

struct ConnectionSettings {
    std::string strIpAddr; // the DVR's address, dotted once start-up has settled it
    int32_t iHttpPort = kDefaultHttpPort;
    std::string strIpAddrProxy;
    int32_t iHttpPortProxy = kDefaultHttpPortProxy;
    std::string strUserID;
    std::string strUserPWD;
    int32_t iSvrID = 0;
};

// A report to a door: the sender's new state.
#pragma once

#include <string>

struct TriggerPuertaParameters {
    std::string sender;  // the reporting object's name
    std::string target;  // the door's name
    bool status = false;
};

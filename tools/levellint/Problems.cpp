/*
 * Collects findings and informative notes in the order they arrive and prints them, notes first,
 * then problems and a verdict that depends on the problems alone.
 */
#include "Problems.h"

namespace inward::levellint {

void Problems::Add(std::string place, std::string reason) {
    _problems.push_back({std::move(place), std::move(reason)});
}

void Problems::Note(std::string line) {
    _notes.push_back(std::move(line));
}

bool Problems::Mentions(const std::string& text) const {
    for (const auto& p : _problems) {
        // Joined the way Print writes it, so a search text may run across the colon from place
        // into reason.
        if ((p.place + ": " + p.reason).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Problems::Print(std::ostream& out) const {
    for (const auto& n : _notes) {
        out << "levellint: " << n << '\n';
    }
    for (const auto& p : _problems) {
        out << p.place << ": " << p.reason << '\n';
    }
    if (_problems.empty()) {
        out << "levellint: no problems\n";
    } else {
        out << "levellint: " << _problems.size() << " problem(s)\n";
    }
}

}  // namespace inward::levellint

// Problems: what levellint found, each with the file, the panel order and the record it concerns.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace inward::levellint {

class Problems {
public:
    // One finding. `place` names the file, the panel order and id and the record.
    struct Problem {
        std::string place;
        std::string reason;
    };

    void Add(std::string place, std::string reason);
    void Note(std::string line);  // informative output that is no problem

    const std::vector<Problem>& All() const { return _problems; }
    const std::vector<std::string>& Notes() const { return _notes; }
    bool Empty() const { return _problems.empty(); }
    // True when some problem's line "place: reason" contains `text` (tests use it).
    bool Mentions(const std::string& text) const;

    void Print(std::ostream& out) const;

private:
    std::vector<Problem> _problems;
    std::vector<std::string> _notes;
};

}  // namespace inward::levellint

// Empty base of every serializable dictionary, so that tools can recognise any instantiation.
#pragma once

namespace Quillfen {

class DrawableDictionary {
public:
    virtual ~DrawableDictionary() = default;

protected:
    DrawableDictionary() = default;
    DrawableDictionary(const DrawableDictionary&) = default;
    DrawableDictionary(DrawableDictionary&&) = default;
    DrawableDictionary& operator=(const DrawableDictionary&) = default;
    DrawableDictionary& operator=(DrawableDictionary&&) = default;
};

}  // namespace Quillfen

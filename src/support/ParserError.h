#pragma once

#include "support/Error.h"

// Content that contradicts the layout's rules while it is read or built, the kind of error
// the file format readers raise.
class EParserError : public EError {
public:
    using EError::EError;
};

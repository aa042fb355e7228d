#pragma once

#include "core/UserError.h"

// The system refused to create, open, read or write a table file (access
// denied, disk full, a folder in the way). Unlike a missing or damaged file,
// this is never silent: it goes up to the window's general error handling.
class TableFileError : public UserError {
public:
    using UserError::UserError;
};

// Program variables bound to placeholder names (SQLBind): a statement that names ":NAME" outside
// quotes and comments gets the variable's value as one more host variable, bound as a parameter.
#pragma once

#include <map>
#include <string>

#include "request_block.h"

namespace sqldrivers {

// Upper-cased placeholder name -> the bound value as text.
using BoundVariables = std::map<std::string, std::string>;

// The placeholders of the request that name bound variables become :HVn after its own values.
Request withBoundVariables(const Request& request, const BoundVariables& bound);

}  // namespace sqldrivers

#pragma once
// The manual page tunnix(6), written from the same option table as --help.

#include "app/Options.h"

#include <span>
#include <string>
#include <string_view>

/// The page in man(7) form: name, synopsis, description, one entry per option of `options`
/// (in table order), controls, exit status, environment and files.
std::string ManPage(std::span<const OptionRow> options, std::string_view version);

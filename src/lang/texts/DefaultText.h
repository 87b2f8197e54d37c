// One entry of a window's texts: its text-table index and its English default.
#pragma once

namespace lang {

struct DefaultText
{
    int index;
    const char16_t *text;
};

} // namespace lang

#include "shell/ProjectNames.h"

#include <algorithm>

namespace shell
{

bool isAllowedProjectName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    return std::none_of(name.cbegin(), name.cend(),
        [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

} // namespace shell

#pragma once

#include <QString>

namespace calc87 {

// A caption without its access-key markers, as it is shown: "&File" is "File", "&&" is "&".
QString WithoutAccessKeyMarkers(const QString& caption);

}  // namespace calc87

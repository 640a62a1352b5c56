#pragma once

namespace calc87 {

// Tells the accessibility bus when a key stops or starts being the default one. Qt makes only
// the focused key default, but Qt 6.4's AT-SPI bridge reports no change of that state, and a
// screen reader's client library keeps every state it has once read: Orca 43 then took every
// key that had ever had the focus for the default one ("Default button is ...").
void ReportDefaultKeyChanges();

}  // namespace calc87

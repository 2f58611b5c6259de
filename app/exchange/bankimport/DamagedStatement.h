#pragma once
// A statement that ends before its end, or whose structure is broken: its reader refuses it whole
// by throwing this. The import frame then takes back whatever the routine had taken, and the
// import tells it in its own words, naming the file (DamagedStatementMessage).

struct QLRDamagedStatement {};

[[noreturn]] void RefuseDamagedStatement();

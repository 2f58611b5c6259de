#pragma once
// An empty marker base: it carries nothing and does nothing.

class CPNullObject {};

#pragma once
// Empty marker bases of the view classes: they carry nothing and do nothing.

class CPPlatformView {};
class CPPlatformContainerView {};
class CPPlatformScrollerView {};
class CPPlateformWindowOwnerSupervisor {};
class CPPlatformTextView {};
class CPPlatformListView {};

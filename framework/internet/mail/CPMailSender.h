#pragma once
// The framework's two mail classes. Nothing makes either: every message leaves through the one
// send routine of the mail services (model/context/QLRMailServices.h), so they carry nothing and
// do nothing.

#include "framework/foundation/core/CPNullObject.h"

class CPMailMessage {
public:
    virtual ~CPMailMessage() = default;
};

class CPMailSender : public CPNullObject {
public:
    virtual ~CPMailSender() = default;
};

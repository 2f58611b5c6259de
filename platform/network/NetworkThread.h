#pragma once
// The thread that runs the network's work (requests, name lookups): the object that lives on it,
// made with the first use and stopped with the application object. An application object must
// exist.

class QObject;

namespace platform {

QObject* NetworkThreadContext();

}  // namespace platform

#pragma once
// Model objects over the entries of the documents: an operation of an account and its split
// lines, an invoice of the group. Each is its own data structure, over a copy of its record read
// from the document at every question; changes go back through the document, which broadcasts
// them. The document is not owned.

#include "framework/storage/describe/CPModelObject.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/OperationDescriptors.h"

#include <cstdint>

class QLRCompteServices;
class QLRUserServices;

class QLROperationModelObject : public QLROpDataStructure, public CPDataStructureModelObject {
public:
    static constexpr OSType kClass = FourCC("Oper");

    QLROperationModelObject(CPModelObject* parent, QLRCompteServices* compte, std::uint32_t operationID);

    // The operation's label.
    StringPtr GetName(StringPtr name) override;
    bool GetID(std::int32_t& id) override;
    // The operation's 1-based place in the account's storage order; false once it is gone.
    bool GetIndex(std::int32_t& index) override;
    // 'SsOp': the operation's split lines.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;
    // A split line with its defaults, added to the operation.
    bool CreateElement(OSType elementClass, CPModelObject*& element) override;
    // A field's key: the field emptied and the operation stored.
    bool ClearProperty(OSType code) override;
    bool HasProperty(OSType code) override;
    bool Delete() override;

    std::uint32_t GetOperationID() const { return mOperationID; }

private:
    QLRCompteServices* mCompte;  // not owned
    std::uint32_t mOperationID;
};

class QLRSousOpModelObject : public QLRSousOpDataStructure, public CPDataStructureModelObject {
public:
    static constexpr OSType kClass = FourCC("SsOp");

    QLRSousOpModelObject(CPModelObject* parent, QLRCompteServices* compte, std::uint32_t operationID,
                         std::uint32_t splitID);

    StringPtr GetName(StringPtr name) override;
    bool GetID(std::int32_t& id) override;
    // The 1-based place among the operation's split lines; false once it is gone.
    bool GetIndex(std::int32_t& index) override;
    bool ClearProperty(OSType code) override;
    bool HasProperty(OSType code) override;
    bool Delete() override;

private:
    QLRCompteServices* mCompte;  // not owned
    std::uint32_t mOperationID;
    std::uint32_t mSplitID;
};

class QLRFactureModelObject : public QLRFactureDataStructure, public CPDataStructureModelObject {
public:
    static constexpr OSType kClass = FourCC("Fact");
    static constexpr OSType kLigneClass = FourCC("LFac");

    // The invoice at that position of the group's store.
    QLRFactureModelObject(CPModelObject* parent, QLRUserServices* group, std::uint32_t position);

    StringPtr GetName(StringPtr name) override;
    bool GetID(std::int32_t& id) override;
    // The 1-based place in the group's invoice order.
    bool GetIndex(std::int32_t& index) override;
    // 'LFac': the lines are counted, but none is handed out.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    bool ClearProperty(OSType code) override;
    bool HasProperty(OSType code) override;
    bool Delete() override;

private:
    QLRUserServices* mGroup;  // not owned
    std::uint32_t mPosition;
};

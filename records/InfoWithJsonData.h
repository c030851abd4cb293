#pragma once
// The base of the saved records: a JSON mirror of the record and the two operations through which the
// manager's container routines save and restore vectors and maps of records.
//
// Records are always destroyed through their own type (the containers hold pointers to the concrete type), so
// the destructor is protected and not virtual: deleting through this base does not compile.
#include <json/value.h>

class InfoWithJsonData {
public:
    // The record's save form.
    virtual Json::Value getJsonData() = 0;
    // Reads the record's fields from its save form; keys the form lacks leave their fields as they are unless
    // the record says otherwise.
    virtual void updateWithJsonData(Json::Value& json) = 0;

    Json::Value jsonData;      // the mirror; null for a new record
    bool hasConstData = false; // set by records filled from a configuration entry

protected:
    InfoWithJsonData() = default;
    InfoWithJsonData(const InfoWithJsonData&) = default;
    InfoWithJsonData(InfoWithJsonData&&) = default;
    InfoWithJsonData& operator=(const InfoWithJsonData&) = default;
    InfoWithJsonData& operator=(InfoWithJsonData&&) = default;
    ~InfoWithJsonData() = default;
};

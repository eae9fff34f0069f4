#pragma once
// One sheet carried by a sheet-data asset: its name (also its member name in the JSON
// text), the registered name of its row type, and how the service reads it.
#include <string>

#include "game/data/gdl/dimension.h"

namespace Lib::Gridlo {

class GDLSheetDesc {
public:
    GDLSheetDesc() = default;
    GDLSheetDesc(std::string sheetName, std::string targetClass, Dimension majorDimension = Dimension::Rows)
        : _sheetName(std::move(sheetName)), _targetClass(std::move(targetClass)), _majorDimension(majorDimension) {}

    const std::string& SheetName() const { return _sheetName; }
    const std::string& TargetClass() const { return _targetClass; }
    Dimension MajorDimension() const { return _majorDimension; }

    std::string _sheetName;
    std::string _targetClass;
    Dimension _majorDimension = Dimension::Rows;
};

}  // namespace Lib::Gridlo

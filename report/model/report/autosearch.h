#pragma once
// Auto-search criteria as the report sees them. The criterion class belongs to the preview
// layer, which installs it with ppSetAutoSearchFieldClass; the report makes criteria as its
// children, sets them and reads their descriptions through IppAutoSearchCriterion.
// IppAutoSearchProvider is what background printing asks of a report.

#include "report/foundation/types.h"

#include <QString>

class TObject;
class TppRelative;

class IppAutoSearchCriterion {
public:
    virtual QString GetDataPipelineName() const = 0;
    virtual void SetDataPipelineName(const QString& value) = 0;
    virtual QString GetFieldName() const = 0;
    virtual void SetFieldName(const QString& value) = 0;
    virtual void SetTableName(const QString& value) = 0;
    virtual void SetFieldAlias(const QString& value) = 0;
    virtual void SetDataType(TppDataType value) = 0;
    virtual void SetSearchOperator(TppSearchOperatorType value) = 0;
    virtual QString GetSearchExpression() const = 0;
    virtual void SetSearchExpression(const QString& value) = 0;
    virtual void SetMandatory(bool value) = 0;
    // The first criterion opens the sentence of the description.
    virtual void SetFirstField(bool value) = 0;
    // The criterion's own sentence ("Amount is between 10 and 20").
    virtual QString Description() = 0;

protected:
    ~IppAutoSearchCriterion() = default;
};

class IppAutoSearchProvider {
public:
    virtual int AutoSearchFieldCount() const = 0;
    // None outside the list.
    virtual TppRelative* AutoSearchFields(int index) const = 0;
    virtual TppRelative* CreateAutoSearchCriteria(const QString& dataPipelineName,
                                                  const QString& fieldName,
                                                  TppSearchOperatorType searchOperator,
                                                  const QString& expression, bool mandatory) = 0;
    virtual TppRelative* CreateAutoSearchField(const QString& tableName, const QString& fieldName,
                                               const QString& fieldAlias, TppDataType dataType,
                                               TppSearchOperatorType searchOperator,
                                               const QString& expression, bool mandatory) = 0;

protected:
    ~IppAutoSearchProvider() = default;
};

// The criterion class reports make (a TppRelative that implements IppAutoSearchCriterion,
// constructed with an owner); without one a report makes no criteria.
void ppSetAutoSearchFieldClass(TClass criterionClass);
TClass ppAutoSearchFieldClass();

// The auto search values a background job carries: the report copy's fields take the
// values of the original's fields of the same pipeline and field.

#include "platform/core/classes.h"
#include "report/engine/background/backgroundrequest.h"
#include "report/foundation/relative.h"
#include "report/model/report/autosearch.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

class TbgCriterion : public TppRelative, public IppAutoSearchCriterion {
    RL_CLASS(TbgCriterion, TppRelative)
public:
    explicit TbgCriterion(TComponent* owner) : TppRelative(owner) {}
    QString GetDataPipelineName() const override { return pipeline; }
    void SetDataPipelineName(const QString& v) override { pipeline = v; }
    QString GetFieldName() const override { return field; }
    void SetFieldName(const QString& v) override { field = v; }
    void SetTableName(const QString&) override {}
    void SetFieldAlias(const QString&) override {}
    void SetDataType(TppDataType) override {}
    void SetSearchOperator(TppSearchOperatorType) override {}
    QString GetSearchExpression() const override { return expression; }
    void SetSearchExpression(const QString& v) override { expression = v; }
    void SetMandatory(bool) override {}
    void SetFirstField(bool) override {}
    QString Description() override { return field; }
    QString pipeline, field, expression;
};

RL_DEFINE_CLASS(TbgCriterion) {}

TEST(AutoSearchCopy, EachFieldTakesTheValueOfItsPipelineAndField) {
    ppSetAutoSearchFieldClass(TbgCriterion::StaticClass());
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* copy = NewObject<TppReport>(owner.get());
    const struct {
        const char* pipeline;
        const char* field;
    } fields[] = {{"plCustomer", "Amount"},
                  {"plCustomer", "Amount"},
                  {"plOrders", "Date"},
                  {"plOrders", "Agent"}};
    for (const auto& f : fields)
        copy->CreateAutoSearchCriteria(f.pipeline, f.field, soEqual, QStringLiteral("old"), false);
    ppSetAutoSearchFieldClass(nullptr);

    // The same field twice keeps its order; names match without regard to case; a value of
    // a field the copy lacks is left out, and a field without a value keeps its own.
    ppApplyAutoSearchValues(copy, {{"plCustomer", "Amount", "10"},
                                   {"plCustomer", "Amount", "20"},
                                   {"PLORDERS", "date", "1/2/2026"},
                                   {"plOrders", "Branch", "North"}});
    QStringList values;
    for (int i = 0; i < copy->AutoSearchFieldCount(); ++i)
        values << dynamic_cast<IppAutoSearchCriterion*>(copy->AutoSearchFields(i))
                      ->GetSearchExpression();
    EXPECT_EQ(values, QStringList({"10", "20", "1/2/2026", "old"}));
}

} // namespace

#pragma once
// What the engine asks of a group and of a group's header band while it generates: the
// break checks, the page numbers per instance, keep-together, and the settings that decide
// page breaks. The group and group band classes implement these; a group that does not
// take part in generation is passed over.

class TppBand;

class IppGroupGeneration {
public:
    // The start of a run: break number 0, page numbers 1, the break value read afresh.
    virtual void Reset() = 0;
    // Reads the break value of the current record; Breaking tells whether it changed.
    virtual void CheckBreak() = 0;
    virtual bool Breaking() const = 0;
    // The group's bands become due.
    virtual void Break() = 0;
    virtual void InitBreakValue() = 0;
    // The instance does not fit: the report goes back to where the instance started.
    virtual void RestoreKeepTogether() = 0;
    // The first pass started a new page: the cached records of this instance learn its
    // last page.
    virtual void UpdateCachedPageNos() = 0;
    // Within the current instance.
    virtual int GetPageNo() = 0;
    virtual int GetPageCount() = 0;
    virtual int BreakNo() const = 0;
    virtual void SetFirstPageNo(int value) = 0;

    virtual bool NewPage() const = 0;
    virtual bool NewColumn() const = 0;
    virtual bool KeepTogether() const = 0;
    virtual bool ResetPageNo() const = 0;
    virtual bool HeaderForOrphanedFooter() const = 0;
    virtual bool ReprintOnSubsequentPage() const = 0;
    // Thousandths of a millimetre.
    virtual int mmNewPageThreshold() const = 0;
    virtual int mmNewColumnThreshold() const = 0;

protected:
    ~IppGroupGeneration() = default;
};

// A group header band's break state.
class IppGroupHeaderGeneration {
public:
    // The band is due because its group broke.
    virtual bool GetGeneration() const = 0;
    virtual void SetGeneration(bool value) = 0;
    // Where the engine keeps Generation while it prints the headers of an orphaned footer.
    virtual bool GetSaveGeneration() const = 0;
    virtual void SetSaveGeneration(bool value) = 0;
    // The header needs no page break of its own for this instance.
    virtual void SetAlreadyPageBreak(bool value) = 0;

protected:
    ~IppGroupHeaderGeneration() = default;
};

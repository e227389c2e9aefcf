import { useCallback, useMemo, useState } from "react";

import { findForm, isBundledFolder } from "../catalog";
import { PREFERENCES_KEY, type KeyValueStore } from "../storage";
import { STAND_IN_NOTICE } from "../results/outcome-banner";
import { FilledFormsPanel } from "../results/filled-forms-panel";
import { ResultsView } from "../results/results-view";
import { WizardView } from "../wizard-view/wizard-view";
import type { EarlyStart } from "./early-start";
import {
  acceptFederalOffer,
  federalOffer,
  federalOfferTakenNotice,
} from "./computing/federal-offer";
import { carryLines } from "./carry-lines";
import { CarryContext } from "./fields/carry-context";
import { FieldsView, type FieldFocusRequest } from "./fields/fields-view";
import { FirstSteps } from "./first-steps";
import { FormInstructionsButton } from "./instructions/form-instructions-panel";
import { KeptView } from "./kept-view";
import { LastYearPanel } from "./last-year/last-year-panel";
import { QuestionDialog } from "./document/question-dialog";
import { RawView } from "./document/raw-view";
import { ReturnProgress } from "./return/return-progress";
import { ReviewList } from "./return/review-list";
import { reviewLinkText } from "./return/return-texts";
import { ReturnResults } from "./return/return-results";
import { ThisReturnPanel } from "./return/this-return-panel";
import { Sidebar } from "./sidebar/sidebar";
import { FolderUsed, StatusBanner, type BannerAction } from "./status-banner";
import { useFolderChoice } from "./sidebar/use-folder-choice";
import { InstructionsContext, useFormInstructions } from "./use-form-instructions";
import { useWorkspace, type WorkspaceModel } from "./use-workspace";
import { TipLayer } from "./tip-layer";
import { TAB_PANEL_ID, WorkspaceHeader, tabButtonId } from "./workspace-header";
import { headerText } from "./workspace-text";

/** The four views; each is built when its tab is first shown and kept from then on. */
function TabViews({ model }: { model: WorkspaceModel }) {
  const tab = model.activeTab;
  // A field a solver's error names, to show in the Fields view; a new object each time.
  const [fieldRequest, setFieldRequest] = useState<FieldFocusRequest | null>(null);
  const { setActiveTab } = model;
  const marks = model.taxReturn.carryMarks;
  const carried = useMemo(() => carryLines(marks), [marks]);
  const showField = useCallback(
    (key: string) => {
      setFieldRequest({ key });
      setActiveTab("fields");
    },
    [setActiveTab],
  );
  const { showReturnField } = model.taxReturn;
  // A finding's form opens, at its field; a form the return lacks is added.
  const showFinding = useCallback(
    (formId: string, key: string | null) => {
      void showReturnField(formId).then((shown) => {
        if (shown && key !== null) showField(key);
        else if (shown) setActiveTab("fields");
      });
    },
    [showReturnField, showField, setActiveTab],
  );
  return (
    <>
      <KeptView shown={tab === "wizard"}>
        <WizardView
          stepIndex={model.wizardStep}
          answers={model.answers}
          onAnswer={model.changeAnswer}
          onStep={model.setWizardStep}
          reviewLink={
            model.taxReturn.findings !== null && (
              <p className="wizard-review-link">
                <button
                  type="button"
                  className="button button--secondary"
                  onClick={() => setActiveTab("results")}
                >
                  Check the return
                </button>
                <span>{reviewLinkText(model.taxReturn.findings.length)}</span>
              </p>
            )
          }
          returnStanding={
            <ReturnProgress
              model={model.taxReturn}
              answers={model.answers}
              findings={model.taxReturn.findings?.length ?? null}
              onCheck={() => setActiveTab("results")}
            />
          }
        />
      </KeptView>
      <KeptView shown={tab === "fields"}>
        <CarryContext.Provider value={carried}>
          <FieldsView
            templateText={model.templateText}
            schema={model.schema}
            searchText={model.searchText}
            onSearch={model.setSearchText}
            onEdit={model.editText}
            federalResults={model.federalResults}
            formId={model.form.id}
            focusRequest={fieldRequest}
            documentKey={model.documentLoads}
            lastYear={model.lastYear.values}
            lastYearPanel={
              <LastYearPanel lastYear={model.lastYear} form={model.form} busy={model.busy} />
            }
          />
        </CarryContext.Provider>
      </KeptView>
      <KeptView shown={tab === "raw"}>
        <RawView
          text={model.templateText}
          onChange={model.setTemplateText}
          documentKey={model.documentLoads}
        />
      </KeptView>
      <KeptView shown={tab === "results"}>
        {model.taxReturn.findings !== null && (
          <ReviewList findings={model.taxReturn.findings} onShow={showFinding} />
        )}
        {model.taxReturn.folder !== null && model.taxReturn.lines.length > 0 && (
          <ReturnResults lines={model.taxReturn.lines} />
        )}
        <ResultsView
          result={model.lastResult}
          formId={model.resultFormId}
          outOfDate={model.resultsOutOfDate}
          keptAt={model.keptResults}
          previousText={model.previousResultText}
          fieldKeys={model.schema?.keys ?? null}
          onShowField={showField}
          forms={
            model.forms.canFill && (
              <FilledFormsPanel
                formTitle={findForm(model.resultFormId).title}
                blocker={model.forms.blocker}
                warning={model.forms.warning}
                filled={model.forms.filled}
                outOfDate={model.forms.outOfDate}
                busy={model.busy || model.resultsOutOfDate}
                onFill={model.forms.fill}
                onOpen={model.forms.open}
                onPrint={model.forms.print}
              />
            )
          }
        />
      </KeptView>
    </>
  );
}

/**
 * The one screen: settings and actions on the left, the tabbed views on the right. `early` holds
 * start requests sent before the first render.
 */
export function Workspace({
  store,
  early = null,
}: {
  store: KeyValueStore;
  early?: EarlyStart | null;
}) {
  // Nothing stored yet: the first start, which shows what to do first. Read before the workspace's
  // first write of its settings.
  const [firstStart] = useState(() => store.read(PREFERENCES_KEY) === null);
  const model = useWorkspace(store, early);
  const [stepsShown, setStepsShown] = useState(firstStart);
  const choice = useFolderChoice(model);
  const instructions = useFormInstructions(model.otsRoot, model.form.id, model.schema !== null);
  const { eyebrow, heading } = headerText(model.activeTab, model.form);
  const { error, templateText, schema, lastResult, federalResults } = model;
  const formId = model.form.id;
  const offer = useMemo(
    () =>
      error === "" ? null : federalOffer(templateText, schema, formId, lastResult, federalResults),
    [error, templateText, schema, formId, lastResult, federalResults],
  );
  const action: BannerAction | null =
    offer === null || !("value" in offer.results)
      ? null
      : {
          label: "Use the federal results",
          detail: offer.results.name,
          onClick: () => {
            model.editText((text) => acceptFederalOffer(text, offer));
            model.showError("");
            model.showNotice(federalOfferTakenNotice(offer));
          },
        };
  const refusal = offer !== null && "refusal" in offer.results ? offer.results.refusal : "";
  return (
    <>
      <div className="app-shell" inert={model.question !== null}>
        <Sidebar
          model={model}
          choice={choice}
          returnPanel={
            <ThisReturnPanel
              model={model.taxReturn}
              busy={model.busy}
              answers={model.answers}
              onPrintPackets={model.printPackets}
            />
          }
        />
        <main className="workspace">
          <WorkspaceHeader
            eyebrow={eyebrow}
            heading={heading}
            activeTab={model.activeTab}
            onTab={model.setActiveTab}
            history={model}
            headingAction={
              model.activeTab !== "wizard" && (
                <FormInstructionsButton
                  key={model.form.id}
                  instructions={instructions}
                  formTitle={model.form.title}
                />
              )
            }
          />
          <StatusBanner
            error={model.error}
            warning={model.warning}
            notice={model.notice}
            action={action}
            note={refusal}
          />
          <FolderUsed otsRoot={model.folderUsed} />
          <FirstSteps
            standIn={isBundledFolder(model.otsRoot) && model.notice !== STAND_IN_NOTICE}
            showSteps={stepsShown}
            busy={model.busy}
            onChooseFolder={() => void choice.browseFolder()}
            onOpenFields={() => model.setActiveTab("fields")}
            onHideSteps={() => setStepsShown(false)}
          />
          <div
            id={TAB_PANEL_ID}
            className="workspace-view"
            role="tabpanel"
            aria-labelledby={tabButtonId(model.activeTab)}
          >
            <InstructionsContext.Provider value={instructions}>
              <TabViews model={model} />
            </InstructionsContext.Provider>
          </div>
        </main>
      </div>
      {model.question !== null && (
        <QuestionDialog question={model.question} onAnswer={model.answerQuestion} />
      )}
      <TipLayer />
    </>
  );
}

import type { KeyValueStore } from "../storage";
import { ResultsView } from "../results/results-view";
import { WizardView } from "../wizard-view/wizard-view";
import type { EarlyStart } from "./early-start";
import { FieldsView } from "./fields-view";
import { KeptView } from "./kept-view";
import { QuestionDialog } from "./question-dialog";
import { RawView } from "./raw-view";
import { Sidebar } from "./sidebar";
import { StatusBanner } from "./status-banner";
import { useWorkspace, type WorkspaceModel } from "./use-workspace";
import { TAB_PANEL_ID, WorkspaceHeader, tabButtonId } from "./workspace-header";
import { headerText } from "./workspace-text";

/** The four views; each is built when its tab is first shown and kept from then on. */
function TabViews({ model }: { model: WorkspaceModel }) {
  const tab = model.activeTab;
  return (
    <>
      <KeptView shown={tab === "wizard"}>
        <WizardView
          stepIndex={model.wizardStep}
          answers={model.answers}
          onAnswer={model.changeAnswer}
          onStep={model.setWizardStep}
        />
      </KeptView>
      <KeptView shown={tab === "fields"}>
        <FieldsView
          templateText={model.templateText}
          schema={model.schema}
          searchText={model.searchText}
          onSearch={model.setSearchText}
          onEdit={model.editText}
          federalResults={model.federalResults}
        />
      </KeptView>
      <KeptView shown={tab === "raw"}>
        <RawView text={model.templateText} onChange={model.setTemplateText} />
      </KeptView>
      <KeptView shown={tab === "results"}>
        <ResultsView
          result={model.lastResult}
          formId={model.resultFormId}
          outOfDate={model.resultsOutOfDate}
          keptAt={model.keptResults}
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
  const model = useWorkspace(store, early);
  const { eyebrow, heading } = headerText(model.activeTab, model.form);
  return (
    <>
      <div className="app-shell" inert={model.question !== null}>
        <Sidebar model={model} />
        <main className="workspace">
          <WorkspaceHeader
            eyebrow={eyebrow}
            heading={heading}
            activeTab={model.activeTab}
            onTab={model.setActiveTab}
          />
          <StatusBanner error={model.error} warning={model.warning} notice={model.notice} />
          <div
            id={TAB_PANEL_ID}
            className="workspace-view"
            role="tabpanel"
            aria-labelledby={tabButtonId(model.activeTab)}
          >
            <TabViews model={model} />
          </div>
        </main>
      </div>
      {model.question !== null && (
        <QuestionDialog question={model.question} onAnswer={model.answerQuestion} />
      )}
    </>
  );
}

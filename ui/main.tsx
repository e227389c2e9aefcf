import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

import "./theme/app.css";

function App() {
  return <main>Quillix</main>;
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
